#include "modules/module_text.h"

namespace
{
// Length of the complete UTF-8 sequence at `pos`, or 0 when it is invalid or
// runs past the end.
std::size_t Utf8SequenceLength(const std::string& bytes, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    std::size_t length = 0;
    unsigned minimum = 0;
    unsigned value = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, minimum = 0x80, value = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, minimum = 0x800, value = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, minimum = 0x10000, value = lead & 0x07;
    else
        return 0;
    if (pos + length > bytes.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i)
    {
        const auto next = static_cast<unsigned char>(bytes[pos + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

// Where a trailing, incomplete but so far well-formed UTF-8 sequence starts.
std::size_t IncompleteTailStart(const std::string& bytes)
{
    const std::size_t size = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back)
    {
        const auto c = static_cast<unsigned char>(bytes[size - back]);
        if ((c & 0xC0) == 0x80)
            continue;
        const std::size_t needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return needed > back ? size - back : size;
    }
    return size;
}

}

bool IsValidUtf8(const std::string& bytes)
{
    for (std::size_t pos = 0; pos < bytes.size();)
    {
        const std::size_t length = Utf8SequenceLength(bytes, pos);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

namespace
{
wxString ReplaceNul(wxString text)
{
    text.Replace(wxString(wxUniChar(0)), wxString(wxUniChar(0xFFFD)));
    return text;
}
}

wxString DecodeModuleText(const std::string& bytes, bool lineIsUtf8, bool cut)
{
    if (!lineIsUtf8)
        return ReplaceNul(wxString(bytes.data(), wxConvISO8859_1, bytes.size()));
    const std::string text = cut ? bytes.substr(0, IncompleteTailStart(bytes)) : bytes;
    return ReplaceNul(wxString::FromUTF8(text.data(), text.size()));
}

wxString DecodeModuleLine(const std::string& bytes, bool truncated)
{
    const std::string line = truncated ? bytes.substr(0, IncompleteTailStart(bytes)) : bytes;
    return DecodeModuleText(line, IsValidUtf8(line), false);
}
