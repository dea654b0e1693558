#include "gui/modal_run_boxes.h"

#include "gui/desktop.h"

#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/log.h>

CModalRunBoxes::CModalRunBoxes(wxDialog& dialog) : m_dialog(dialog)
{
    wxLog::Suspend();
    m_reportsHeld = true;
    Register();
}

CModalRunBoxes::~CModalRunBoxes()
{
    Unregister();
    LetReportsShow();
}

void CModalRunBoxes::OnDialogShown()
{
    LetReportsShow();
}

void CModalRunBoxes::LetReportsShow()
{
    if (m_reportsHeld)
        wxLog::Resume();
    m_reportsHeld = false;
}

int CModalRunBoxes::Enter(wxDialog* dialog)
{
    if (dialog == &m_dialog)
        m_inRun = true;
    else if (m_inRun)
    {
        LetBoxesStackAbove(m_dialog);
        IgnoreKeysBeforeBoxesAreSeen(m_dialog);
    }
    return wxID_NONE;
}

void CModalRunBoxes::Exit(wxDialog* dialog)
{
    if (dialog == &m_dialog)
    {
        m_inRun = false;
        return;
    }
    // A box of the run is gone, and the loop active again is the dialog's own.
    wxEventLoopBase* const loop = wxEventLoopBase::GetActive();
    if (m_inRun && !m_dialog.IsShown() && loop)
        loop->ScheduleExit(m_dialog.GetReturnCode());
}
