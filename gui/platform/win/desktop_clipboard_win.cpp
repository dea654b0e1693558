// Windows, the clipboard:
// - a clipboard another program holds open (a clipboard manager, a remote
//   desktop's, a hung program) is tried again for about half a second,
//   without blocking the window, and the copy is then dropped: never a box;
// - handed to the clipboard for good (OleFlushClipboard), so that it
//   outlives the helper.
// Left to Windows: the formats' conversions (CF_UNICODETEXT to CF_TEXT).
#include "gui/desktop.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/log.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

namespace
{
constexpr int kRetryMs = 50;
constexpr int kTries = 10;

bool TryToPut(const wxString& text)
{
    // A refusal is tried again, then given up: the toolkit's own report of it
    // would be a modal box that takes the next keys.
    wxLogNull quiet;
    wxClipboardLocker open;
    if (!open || !wxTheClipboard->SetData(new wxTextDataObject(text)))
        return false;
    wxTheClipboard->Flush();
    return true;
}

// The copy still waiting for the clipboard, the latest one only.
class CPendingCopy : public wxTimer
{
public:
    void Retry(const wxString& text)
    {
        m_text = text;
        m_triesLeft = kTries;
        Start(kRetryMs);
    }

    void Notify() override
    {
        if (TryToPut(m_text) || --m_triesLeft <= 0)
            Stop();
    }

private:
    wxString m_text;
    int m_triesLeft = 0;
};
}

void PutOnClipboard(wxTopLevelWindow&, const wxString& text)
{
    // Made once, and left to the process's end: a timer destroyed after the
    // toolkit has ended would reach for its gone window.
    static CPendingCopy* pending = new CPendingCopy;
    pending->Stop();
    if (!TryToPut(text))
        pending->Retry(text);
}
