/*
 * Turns a module's raw output into UTF-8 and then into text, whole strings at a time.
 * ModuleOutputAsUtf8 picks the encoding from the byte-order mark and returns unmarked bytes
 * unchanged; DecodeModuleLine lets IsValidUtf8 choose how they are decoded.
 */
#include "module_line_oracle.h"

#include "modules/module_text.h"

#include <vector>

namespace
{
std::string Utf8Of(char32_t codePoint)
{
    return wxString(wxUniChar(static_cast<wxUint32>(codePoint))).utf8_string();
}
}

std::string ModuleOutputAsUtf8(const std::string& output)
{
    if (output.rfind("\xEF\xBB\xBF", 0) == 0)
        return output.substr(3);
    const bool little = output.rfind("\xFF\xFE", 0) == 0, big = output.rfind("\xFE\xFF", 0) == 0;
    if (!little && !big)
        return output;
    std::vector<unsigned> units;
    // Starts behind the two mark bytes; at + 1 must exist, so half a unit is never read.
    for (std::size_t at = 2; at + 1 < output.size(); at += 2)
    {
        const auto a = static_cast<unsigned char>(output[at]), b = static_cast<unsigned char>(output[at + 1]);
        units.push_back(little ? a | (b << 8) : (a << 8) | b);
    }
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        const unsigned unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
        {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            text += Utf8Of(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            // The low half is used up; read again it would count as a lone surrogate.
            ++i;
        }
        else
        {
            text += Utf8Of(unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit);
        }
    }
    return text;
}

bool IsValidUtf8(const std::string& bytes)
{
    CUtf8Check check;
    check.Feed(bytes.data(), bytes.size());
    return check.Valid();
}

wxString DecodeModuleLine(const std::string& bytes)
{
    return DecodeModuleText(bytes, IsValidUtf8(bytes), false);
}
