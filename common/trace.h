#pragma once

// Every module run, every launch and every guard decision is traced under
// this mask: silent unless WXTRACE names it (WXTRACE=quillmark), so a Start
// Server button that does nothing can be diagnosed without a debugger.
inline constexpr const char* kTraceMask = "quillmark";
