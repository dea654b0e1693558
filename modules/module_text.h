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
    // Valid but for a sequence still open at the end, which more bytes may close.
    bool ValidSoFar() const { return m_valid; }

private:
    bool m_valid = true;
    int m_needed = 0;
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
};

// A module's output as the bytes the line is read from. Many Windows writers
// (.NET with UTF-8 output, PowerShell) begin with a byte-order mark: UTF-8's
// is dropped, and output that begins with UTF-16's (FF FE little-endian, FE FF
// big-endian) is transcoded to UTF-8, a lone surrogate becoming U+FFFD.
// Output without a mark passes as it is. Fed in pieces: the first bytes are
// held back until they are told from a mark, and so is half a UTF-16 unit.
class CModuleOutputDecoder
{
public:
    // Appends to `out` what `data` gives.
    void Feed(const char* data, std::size_t size, std::string& out);
    // Appends to `out` what the bytes held back give if the output ends here.
    void Finish(std::string& out) const;
    // Whether the output is known to be read as it is, so that a reader may
    // take its bytes without the copy Feed makes.
    bool PassesThrough() const { return m_form == Form::Bytes; }

private:
    enum class Form
    {
        Undecided,
        Bytes,
        Utf16LittleEndian,
        Utf16BigEndian
    };
    void TakeUtf16Unit(unsigned unit, std::string& out);

    Form m_form = Form::Undecided;
    std::string m_held;   // while undecided, the mark so far; in UTF-16, half a unit
    unsigned m_highSurrogate = 0;
};

// A piece of a line whose whole is known to be valid UTF-8 or not, as the
// toolkit's own decoding would give the whole (UTF-8, else ISO-8859-1; NUL
// bytes, which no label can show, become U+FFFD); a piece that was cut may
// end inside a UTF-8 sequence, which `cut` drops.
wxString DecodeModuleText(const std::string& bytes, bool lineIsUtf8, bool cut);
