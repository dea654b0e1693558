#pragma once

#include <string>

#include <wx/string.h>

// The module's bytes as text: UTF-8 when they are valid UTF-8, otherwise
// ISO-8859-1, as the toolkit's own decoding falls back. NUL bytes, which no
// label can show, become U+FFFD. A line cut at the read cap may end inside a
// UTF-8 sequence: `truncated` drops that incomplete tail.
wxString DecodeModuleLine(const std::string& bytes, bool truncated);

bool IsValidUtf8(const std::string& bytes);

// A piece of a line whose whole is known to be valid UTF-8 or not; a piece
// that was cut may end inside a UTF-8 sequence, which `cut` drops.
wxString DecodeModuleText(const std::string& bytes, bool lineIsUtf8, bool cut);
