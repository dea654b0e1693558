/*
 * Fills two parallel labels, names and versions, by appending a row at a time to the text already
 * there. A refresh sets one deadline that all its rows share, so a slow probe leaves less time for
 * those after it.
 */
#include "gui/about_gui.h"

#include "common/product.h"
#include "gui/label.h"
#include "modules/version_probe.h"

#include <wx/intl.h>

const std::vector<wxString>& ModuleDisplayNames()
{
    static const std::vector<wxString> names = {
        "Merrow Quillmark Server",
        "Merrow Tessivo Add-on CLI",
        "Merrow Quillmark Dispatcher",
    };
    return names;
}

void CAboutGUI::RefreshModules()
{
    m_probeDeadline = RunClock::now() + kModuleProbeBudget;
    // Both columns are emptied first, since appending would otherwise add to the previous rows.
    m_nameColumn->SetLabelText(wxString());
    m_versionColumn->SetLabelText(wxString());
    const std::vector<wxString>& names = ModuleDisplayNames();
    for (std::size_t row = 0; row < names.size(); ++row)
        AppendModuleVersion(names[row], GetCliPath(), row + 1 == names.size());
    // Without this, a row appended later would be held to the refresh's old deadline.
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
    // Both texts get the same line breaks, which keeps the rows level.
    if (!isLast)
    {
        nameText += "\n\n";
        versionText += "\n\n";
    }
    m_nameColumn->SetLabelText(nameText);
    m_versionColumn->SetLabelText(versionText);
}
