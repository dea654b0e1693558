/*
 * Collects wxLog messages in a vector that Take empties, while gActive remembers the log installed
 * last so that Active installs one only when there is none.
 */
#include "captured_log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
CapturedLog* gActive = nullptr;
}

CapturedLog& CapturedLog::Install()
{
    auto* log = new CapturedLog;
    const char* echo = std::getenv("QUILLMARK_TEST_LOG");
    log->m_echo = echo && std::strcmp(echo, "1") == 0;
    // SetActiveTarget hands back the previous target, now the caller's to delete.
    delete wxLog::SetActiveTarget(log);
    gActive = log;
    return *log;
}

CapturedLog& CapturedLog::Active()
{
    return gActive ? *gActive : Install();
}

std::vector<wxString> CapturedLog::Take()
{
    Flush();
    std::vector<wxString> taken;
    taken.swap(m_messages);
    return taken;
}

void CapturedLog::DoLogTextAtLevel(wxLogLevel, const wxString& text)
{
    m_messages.push_back(text);
    if (m_echo)
        std::fprintf(stderr, "%s\n", text.utf8_str().data());
}
