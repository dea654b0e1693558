/*
 * Holds log reports back from construction until the dialog is first shown, or destroyed, and
 * counts the boxes entered and left during its modal run. A refused close is remembered and
 * carried out by the Exit that brings the count to zero.
 */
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
    // The flag pairs the one Suspend with one Resume, however often the dialog is shown.
    if (m_reportsHeld)
        wxLog::Resume();
    m_reportsHeld = false;
}

bool CModalRunBoxes::MayCloseNow()
{
    if (m_boxesUp == 0)
        return true;
    m_closeWanted = true;
    return false;
}

int CModalRunBoxes::Enter(wxDialog* dialog)
{
    if (dialog == &m_dialog)
        m_inRun = true;
    else if (m_inRun)
    {
        ++m_boxesUp;
        LetBoxesStackAbove(m_dialog);
        IgnoreKeysBeforeBoxesAreSeen(m_dialog);
    }
    // wxID_NONE lets the dialog run as usual; another value would be taken as its result.
    return wxID_NONE;
}

void CModalRunBoxes::Exit(wxDialog* dialog)
{
    if (dialog == &m_dialog)
    {
        m_inRun = false;
        return;
    }
    if (!m_inRun)
        return;
    m_boxesUp = m_boxesUp > 0 ? m_boxesUp - 1 : 0;
    if (m_boxesUp == 0 && m_closeWanted)
    {
        m_closeWanted = false;
        m_dialog.Hide();
    }
    // A box of the run is gone, and the loop active again is the dialog's own.
    wxEventLoopBase* const loop = wxEventLoopBase::GetActive();
    if (!m_dialog.IsShown() && loop)
        loop->ScheduleExit(m_dialog.GetReturnCode());
}
