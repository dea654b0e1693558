#include "modules/version_line_scanner.h"

#include "modules/module_text.h"

#include <algorithm>
#include <cstring>

namespace
{
const wxString kEllipsis = wxString::FromUTF8("\xE2\x80\xA6");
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
    // A line that never ends (a module flooding its output) is read without
    // a copy of every piece.
    if (m_decoder.PassesThrough())
    {
        TakeDecoded(data, size);
        return;
    }
    m_decoder.Feed(data, size, m_decoded);
    TakeDecoded(m_decoded.data(), m_decoded.size());
    m_decoded.clear();
}

void CVersionLineScanner::TakeDecoded(const char* data, std::size_t size)
{
    if (m_lineComplete)
        return;
    const char* end = data + size;
    const char* lineEnd = std::find_if(data, end, [](char c) { return c == '\n' || c == '\r'; });
    TakeLinePart(data, static_cast<std::size_t>(lineEnd - data));
    if (lineEnd != end)
    {
        m_lineComplete = true;
        EndCurrentToken();
    }
}

void CVersionLineScanner::EndCurrentToken()
{
    m_parse.EndToken(m_token, m_tokenCut);
    m_token.clear();
    m_tokenCut = false;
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
        EndCurrentToken();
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

wxString CVersionLineScanner::Version(bool cutShort) const
{
    // The bytes the decoder holds back count as they would at the end of output.
    CVersionLineScanner ended = *this;
    std::string held;
    m_decoder.Finish(held);
    ended.TakeDecoded(held.data(), held.size());
    Parse parse = ended.m_parse;
    // A line cut short may end inside a character the module was still writing.
    const bool cutInLine = cutShort && !ended.m_lineComplete;
    if (!ended.m_lineComplete)
        parse.EndToken(ended.m_token, ended.m_tokenCut || (cutInLine && !ended.m_token.empty()));
    const bool utf8 = cutInLine ? ended.m_utf8.ValidSoFar() : ended.m_utf8.Valid();
    wxString version = DecodeModuleText(parse.version, utf8, parse.versionCut);
    if (parse.versionCut)
        version += kEllipsis;
    return version + parse.markers;
}
