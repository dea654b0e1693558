#include "module_line_oracle.h"

#include "modules/module_text.h"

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
