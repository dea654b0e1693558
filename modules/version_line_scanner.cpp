#include "modules/version_line_scanner.h"

#include "modules/module_text.h"

#include <algorithm>
#include <cstring>

namespace
{
const wxString kEllipsis = wxString::FromUTF8("\xE2\x80\xA6");
}

void CVersionLineScanner::Utf8Check::Feed(const char* data, std::size_t size)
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
        // Overlong forms, surrogates and code points past U+10FFFF are invalid.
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

void CVersionLineScanner::Parse::EndToken(const std::string& token, bool cut)
{
    if (stopped || (token.empty() && !cut))
        return;
    // A cut token is longer than any marker, so it is an ordinary one.
    if (!cut && token == "INTERNAL")
    {
        markers += " [IB]";
        stopped = true;
    }
    else if (!cut && token == "(x64)")
    {
        markers += " (x64)";
    }
    else
    {
        version = token;
        versionCut = cut;
        markers.clear();
    }
}

CVersionLineScanner::CVersionLineScanner(std::size_t displayCap)
    : m_cap(std::max<std::size_t>(displayCap, 16))
{
}

void CVersionLineScanner::Feed(const char* data, std::size_t size)
{
    if (m_lineComplete || size == 0)
        return;
    m_sawOutput = true;
    const char* end = data + size;
    const char* lineEnd = std::find_if(data, end, [](char c) { return c == '\n' || c == '\r'; });
    TakeLinePart(data, static_cast<std::size_t>(lineEnd - data));
    if (lineEnd != end)
    {
        m_lineComplete = true;
        m_parse.EndToken(m_token, m_tokenCut);
        m_token.clear();
        m_tokenCut = false;
    }
}

void CVersionLineScanner::TakeLinePart(const char* data, std::size_t size)
{
    m_utf8.Feed(data, size);
    const char* end = data + size;
    while (data != end)
    {
        const char* space = static_cast<const char*>(std::memchr(data, ' ', static_cast<std::size_t>(end - data)));
        const char* tokenEnd = space ? space : end;
        TakeTokenPart(data, static_cast<std::size_t>(tokenEnd - data));
        if (!space)
            break;
        m_parse.EndToken(m_token, m_tokenCut);
        m_token.clear();
        m_tokenCut = false;
        data = space + 1;
    }
}

void CVersionLineScanner::TakeTokenPart(const char* data, std::size_t size)
{
    if (m_parse.stopped)
        return;
    const std::size_t room = m_cap - m_token.size();
    m_token.append(data, std::min(size, room));
    if (size > room)
        m_tokenCut = true;
}

wxString CVersionLineScanner::Version() const
{
    Parse parse = m_parse;
    if (!m_lineComplete)
        parse.EndToken(m_token, m_tokenCut);
    wxString version = DecodeModuleText(parse.version, m_utf8.Valid(), parse.versionCut);
    if (parse.versionCut)
        version += kEllipsis;
    return version + parse.markers;
}
