#include "modules/module_text.h"

namespace
{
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

void CUtf8Check::Feed(const char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size && m_valid; ++i)
    {
        const auto c = static_cast<unsigned char>(data[i]);
        if (m_needed > 0)
        {
            if (c < m_low || c > m_high)
                m_valid = false;
            --m_needed;
            m_low = 0x80;
            m_high = 0xBF;
            continue;
        }
        if (c < 0x80)
            continue;
        // The second byte's range rules out overlong forms, surrogates and
        // code points past U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF)
            m_needed = 1;
        else if (c == 0xE0)
            m_needed = 2, m_low = 0xA0;
        else if (c == 0xED)
            m_needed = 2, m_high = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF)
            m_needed = 2;
        else if (c == 0xF0)
            m_needed = 3, m_low = 0x90;
        else if (c >= 0xF1 && c <= 0xF3)
            m_needed = 3;
        else if (c == 0xF4)
            m_needed = 3, m_high = 0x8F;
        else
            m_valid = false;
    }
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
