#include "common/product.h"

#include "common/path_separator.h"

#include <wx/filefn.h>

const wxString kProductName = "Merrow Quillmark Server";

wxString MakeWindowTitle(const wxString& subtitle)
{
    wxString title = kProductName + " Helper";
    if (!subtitle.empty())
        title += ": " + subtitle;
    return title;
}

wxString GetInstallFolder()
{
    return wxGetCwd();
}

wxString CliFolderFor(const wxString& installFolder, wxChar separator)
{
    return installFolder + separator + "cli" + separator;
}

wxString CliPathFor(const wxString& installFolder, wxChar separator)
{
    return CliFolderFor(installFolder, separator) + "Quillmark.exe";
}

wxString GetCliFolder()
{
    return CliFolderFor(GetInstallFolder(), kPathSeparator);
}

wxString GetCliPath()
{
    return CliPathFor(GetInstallFolder(), kPathSeparator);
}
