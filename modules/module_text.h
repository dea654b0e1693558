#pragma once

#include <cstddef>
#include <string>

#include <wx/string.h>

// UTF-8 validity of bytes fed in pieces: overlong forms, surrogates and code
// points past U+10FFFF are invalid, and so is a sequence left open at the end.
class CUtf8Check
{
public:
    void Feed(const char* data, std::size_t size);
    bool Valid() const { return m_valid && m_needed == 0; }

private:
    bool m_valid = true;
    int m_needed = 0;
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
};

// A piece of a line whose whole is known to be valid UTF-8 or not, as the
// toolkit's own decoding would give the whole (UTF-8, else ISO-8859-1; NUL
// bytes, which no label can show, become U+FFFD); a piece that was cut may
// end inside a UTF-8 sequence, which `cut` drops.
wxString DecodeModuleText(const std::string& bytes, bool lineIsUtf8, bool cut);
