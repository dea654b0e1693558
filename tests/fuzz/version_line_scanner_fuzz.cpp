// The streamed version line against the line read whole. The first byte picks
// the display cap, the second the piece size; the rest is what a module
// prints. For any input in any pieces, the scanner's version is exactly
// ParseVersionLine of the whole first line, decoded as a whole (after a
// byte-order mark as that mark says), once each token longer than the cap has
// been cut there and marked with an ellipsis.
#include "module_line_oracle.h"
#include "modules/module_text.h"
#include "version_line.h"
#include "modules/version_line_scanner.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
wxString Expected(const std::string& line, std::size_t cap)
{
    const bool utf8 = IsValidUtf8(line);
    wxString cutLine;
    std::size_t at = 0;
    while (at <= line.size())
    {
        const std::size_t space = std::min(line.find(' ', at), line.size());
        const std::string token = line.substr(at, space - at);
        if (token.size() > cap)
            cutLine += DecodeModuleText(token.substr(0, cap), utf8, true) +
                       wxString::FromUTF8("\xE2\x80\xA6");
        else
            cutLine += DecodeModuleText(token, utf8, false);
        if (space == line.size())
            break;
        cutLine += " ";
        at = space + 1;
    }
    return ParseVersionLine(cutLine);
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t cap = 16 + data[0] % 48;
    const std::size_t piece = 1 + data[1] % 17;
    const std::string stream(reinterpret_cast<const char*>(data) + 2, size - 2);

    CVersionLineScanner scanner(cap);
    for (std::size_t at = 0; at < stream.size(); at += piece)
        scanner.Feed(stream.data() + at, std::min(piece, stream.size() - at));

    const std::string text = ModuleOutputAsUtf8(stream);
    const std::size_t lineEnd = text.find_first_of("\r\n");
    const std::string line = text.substr(0, lineEnd);
    if (scanner.SawOutput() != !stream.empty() || scanner.LineComplete() != (lineEnd != std::string::npos) ||
        scanner.Version() != Expected(line, cap))
        std::abort();
    return 0;
}
