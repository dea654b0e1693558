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
constexpr unsigned kReplacement = 0xFFFD;

void AppendUtf8(unsigned codePoint, std::string& out)
{
    if (codePoint < 0x80)
    {
        out += static_cast<char>(codePoint);
    }
    else if (codePoint < 0x800)
    {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else if (codePoint < 0x10000)
    {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

const std::string kUtf8Mark = "\xEF\xBB\xBF";
const std::string kUtf16LittleEndianMark = "\xFF\xFE";
const std::string kUtf16BigEndianMark = "\xFE\xFF";

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}
}

void CModuleOutputDecoder::Feed(const char* data, std::size_t size, std::string& out)
{
    if (m_form == Form::Bytes)
    {
        out.append(data, size);
        return;
    }
    std::size_t at = 0;
    if (m_form == Form::Undecided)
    {
        while (at < size && m_form == Form::Undecided)
        {
            m_held += data[at++];
            const bool maybeMark = StartsWith(kUtf8Mark, m_held) || StartsWith(kUtf16LittleEndianMark, m_held) ||
                                   StartsWith(kUtf16BigEndianMark, m_held);
            if (m_held == kUtf16LittleEndianMark)
                m_form = Form::Utf16LittleEndian;
            else if (m_held == kUtf16BigEndianMark)
                m_form = Form::Utf16BigEndian;
            else if (m_held == kUtf8Mark || !maybeMark)
                m_form = Form::Bytes;
            if (m_form == Form::Bytes && m_held != kUtf8Mark)
                out += m_held;
            if (m_form != Form::Undecided)
                m_held.clear();
        }
        if (m_form == Form::Undecided)
            return;
        if (m_form == Form::Bytes)
        {
            out.append(data + at, size - at);
            return;
        }
    }
    for (; at < size; ++at)
    {
        m_held += data[at];
        if (m_held.size() < 2)
            continue;
        const auto first = static_cast<unsigned char>(m_held[0]), second = static_cast<unsigned char>(m_held[1]);
        m_held.clear();
        TakeUtf16Unit(m_form == Form::Utf16LittleEndian ? first | (second << 8) : (first << 8) | second, out);
    }
}

void CModuleOutputDecoder::TakeUtf16Unit(unsigned unit, std::string& out)
{
    const bool high = unit >= 0xD800 && unit <= 0xDBFF, low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (m_highSurrogate != 0)
    {
        const unsigned pending = m_highSurrogate;
        m_highSurrogate = 0;
        if (low)
        {
            AppendUtf8(0x10000 + ((pending - 0xD800) << 10) + (unit - 0xDC00), out);
            return;
        }
        AppendUtf8(kReplacement, out);
    }
    if (high)
        m_highSurrogate = unit;
    else
        AppendUtf8(low ? kReplacement : unit, out);
}

void CModuleOutputDecoder::Finish(std::string& out) const
{
    if (m_form == Form::Undecided)
        out += m_held;
    else if (m_highSurrogate != 0)
        AppendUtf8(kReplacement, out);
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
