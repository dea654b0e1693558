#pragma once

#include <wx/log.h>

#include <vector>

// Keeps what the code under test logs instead of showing it, so tests stay
// quiet and can assert the reports they provoke. QUILLMARK_TEST_LOG=1 prints
// it as well.
class CapturedLog : public wxLog
{
public:
    // Installs a captured log as the active target and returns it.
    static CapturedLog& Install();
    static CapturedLog& Active();

    // The messages logged since the last call.
    std::vector<wxString> Take();

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override;

private:
    std::vector<wxString> m_messages;
    bool m_echo = false;
};
