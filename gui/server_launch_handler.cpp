#include "gui/about_gui.h"

#include "common/product.h"
#include "modules/launcher.h"

void CAboutGUI::OnStartServer(wxCommandEvent&)
{
    const wxString folder = GetInstallFolder();
    // Without a known folder there is no program that is surely the product's.
    if (!folder.empty())
        LaunchServerUi(folder);
}
