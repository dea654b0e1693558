#include "common/product.h"

#include <wx/filefn.h>
#include <wx/strconv.h>

#include <filesystem>
#include <system_error>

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
    // Not wxGetCwd: its buffer holds 1023 characters, and a longer folder
    // made it log an error and give an empty path.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? wxString() : wxString(folder.c_str(), *wxConvFileName);
}

// An unknown installation folder (the working directory was removed, say)
// gives no path at all rather than one below the root.
wxString CliFolderFor(const wxString& installFolder, wxChar separator)
{
    if (installFolder.empty())
        return wxString();
    return installFolder + separator + "cli" + separator;
}

wxString CliPathFor(const wxString& installFolder, wxChar separator)
{
    const wxString folder = CliFolderFor(installFolder, separator);
    return folder.empty() ? folder : folder + "Quillmark.exe";
}

wxString GetCliFolder()
{
    return CliFolderFor(GetInstallFolder(), wxFILE_SEP_PATH);
}

wxString GetCliPath()
{
    return CliPathFor(GetInstallFolder(), wxFILE_SEP_PATH);
}
