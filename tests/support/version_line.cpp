/*
 * Keeps a running result that plain words replace and markers extend: "Server 14.2 (x64)" gives
 * "14.2 (x64)".
 */
#include "version_line.h"

#include <wx/tokenzr.h>

wxString ParseVersionLine(const wxString& line)
{
    wxString result;
    // wxTOKEN_STRTOK yields no empty tokens, so repeated spaces can't blank the result.
    wxStringTokenizer tokens(line, " ", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens())
    {
        const wxString token = tokens.GetNextToken();
        if (token == "INTERNAL")
        {
            result += " [IB]";
            break;
        }
        if (token == "(x64)")
            result += " (x64)";
        else
            result = token;
    }
    return result;
}
