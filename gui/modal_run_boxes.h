#pragma once

#include <wx/modalhook.h>

class wxDialog;

// The boxes that come up during a dialog's modal run (the toolkit's log
// reports, shown when the run first idles):
// - they wait until the dialog is on screen: a box mapped before the window
//   it belongs to would be stacked below it by the window manager;
// - they stack above the dialog, and the dialog does not act while one is up;
// - a request to close the dialog while a box is up (another program's
//   WM_CLOSE, the close box where a window manager offers it) is kept until
//   the box is gone: the dialog then closes, instead of leaving the box alone
//   on screen with the helper waiting for it;
// - the run ends once the dialog is hidden and no box is left. A box that runs
//   a loop of its own (the log dialog, when several messages wait) is the
//   active loop while it is up, and the toolkit ends only the active loop when
//   the dialog is hidden: the dialog's own run would go on with no window left.
class CModalRunBoxes : private wxModalDialogHook
{
public:
    explicit CModalRunBoxes(wxDialog& dialog);
    ~CModalRunBoxes() override;

    CModalRunBoxes(const CModalRunBoxes&) = delete;
    CModalRunBoxes& operator=(const CModalRunBoxes&) = delete;

    // The dialog's show events, which the toolkit sends once the window is
    // really on screen (mapped).
    void OnDialogShown();

    // The dialog's close requests: false where it must wait for a box.
    bool MayCloseNow();

private:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;
    void LetReportsShow();

    wxDialog& m_dialog;
    bool m_inRun = false;
    bool m_reportsHeld = false;
    int m_boxesUp = 0;
    bool m_closeWanted = false;
};
