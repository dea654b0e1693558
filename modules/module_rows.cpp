#include "gui/about_gui.h"

#include "common/product.h"
#include "gui/label.h"
#include "modules/version_probe.h"

#include <wx/intl.h>

namespace
{
const wxString kModuleNames[] = {
    "Merrow Quillmark Server",
    "Merrow Tessivo Add-on CLI",
    "Merrow Quillmark Dispatcher",
};
}

void CAboutGUI::RefreshModules()
{
    m_probeDeadline = RunClock::now() + kModuleProbeBudget;
    m_nameColumn->SetText(wxString());
    m_versionColumn->SetText(wxString());
    const std::size_t count = std::size(kModuleNames);
    for (std::size_t row = 0; row < count; ++row)
        AppendModuleVersion(kModuleNames[row], GetCliPath(), row + 1 == count);
    m_probeDeadline.reset();
}

void CAboutGUI::AppendModuleVersion(const wxString& name, const wxString& program, bool isLast)
{
    wxString versionText = m_versionColumn->GetLabelText() + _("Version: ");
    wxString nameText = m_nameColumn->GetLabelText() + name;

    // A row appended on its own, outside a refresh, has the whole budget.
    const RunClock::time_point deadline =
        m_probeDeadline ? *m_probeDeadline : RunClock::now() + kModuleProbeBudget;
    versionText += ProbeModuleVersion(program, deadline);
    if (!isLast)
    {
        nameText += "\n\n";
        versionText += "\n\n";
    }
    m_nameColumn->SetText(nameText);
    m_versionColumn->SetText(versionText);
}
