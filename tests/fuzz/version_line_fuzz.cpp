// Any bytes a module may print, through the decoding and the version parser.
// The result must be made of the line's own tokens and the two markers only.
#include "module_line_oracle.h"
#include "modules/module_text.h"
#include "version_line.h"

#include <wx/tokenzr.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckParse(const wxString& line)
{
    const wxString result = ParseVersionLine(line);
    std::set<wxString> tokens;
    int x64Tokens = 0;
    bool internal = false;
    wxStringTokenizer split(line, " ", wxTOKEN_STRTOK);
    while (split.HasMoreTokens())
    {
        const wxString token = split.GetNextToken();
        tokens.insert(token);
        x64Tokens += token == "(x64)";
        internal = internal || token == "INTERNAL";
    }

    wxString rest = result;
    if (rest.EndsWith(" [IB]", &rest))
        Check(internal);
    int x64Markers = 0;
    while (rest.EndsWith(" (x64)", &rest))
        ++x64Markers;
    Check(x64Markers <= x64Tokens);
    Check(rest.empty() || tokens.count(rest) == 1);
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CheckParse(DecodeModuleLine(bytes));
    // A piece cut from a UTF-8 line, as a long token is shown.
    if (IsValidUtf8(bytes))
        CheckParse(DecodeModuleText(bytes.substr(0, bytes.size() / 2), true, true));
    return 0;
}
