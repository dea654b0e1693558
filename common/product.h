#pragma once

#include <wx/string.h>

extern const wxString kProductName;

// "<product> Helper", plus ": <subtitle>" when a subtitle is given.
wxString MakeWindowTitle(const wxString& subtitle);

// The installation folder is the working directory, asked for afresh at each
// use, of any length.
wxString GetInstallFolder();

// The folders are joined without normalisation, so a working directory that
// already ends in a separator gives a doubled one. An empty folder gives an
// empty path.
wxString CliFolderFor(const wxString& installFolder, wxChar separator);
wxString CliPathFor(const wxString& installFolder, wxChar separator);

// The helper itself needs only the module's path; the folder is the
// product's name for where its command-line modules live, kept with it.
wxString GetCliFolder();
wxString GetCliPath();
