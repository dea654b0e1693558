#include "gui/about_gui.h"

#include "common/product.h"
#include "modules/launcher.h"

void CAboutGUI::OnStartServer(wxCommandEvent&)
{
    LaunchServerUi(ToNativeString(GetInstallFolder()));
}
