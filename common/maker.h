#pragma once

// The maker's details: the about line shows them and the Windows version
// resource carries them. Plain macros, so that the resource compiler reads
// them too.
#define QUILLMARK_MAKER_COMPANY "Merrow Software GmbH"
#define QUILLMARK_MAKER_CITY "Hamburg"
#define QUILLMARK_MAKER_COUNTRY "Germany"
#define QUILLMARK_MAKER_EMAIL "support@merrow.example"
#define QUILLMARK_MAKER_WEB "https://www.merrow.example"
#define QUILLMARK_MAKER_COPYRIGHT "Copyright (C) 2026 Merrow Software GmbH"
