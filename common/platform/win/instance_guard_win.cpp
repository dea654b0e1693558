// Windows:
// - the toolkit's checker: a named mutex without a namespace prefix, so it is
//   local to the user's logon.
// Left to the OS: dropping the mutex when the process dies.
#include "common/instance_guard.h"

#include "common/trace.h"

#include <wx/log.h>
#include <wx/snglinst.h>

struct CInstanceGuard::Impl
{
    wxSingleInstanceChecker checker;
};

CInstanceGuard::CInstanceGuard(const wxString& name) : m_impl(std::make_unique<Impl>())
{
    m_impl->checker.Create(name, wxString());
    wxLogTrace(kTraceMask, "guard: mutex \"%s\", another running %d", name, m_impl->checker.IsAnotherRunning());
}

CInstanceGuard::CInstanceGuard(const wxString& name, const LockFolders&) : CInstanceGuard(name) {}

CInstanceGuard::~CInstanceGuard() = default;

LockFolders DefaultLockFolders()
{
    return {};
}

bool CInstanceGuard::IsAnotherRunning() const
{
    return m_impl->checker.IsAnotherRunning();
}

long CInstanceGuard::OtherHelpersProcess() const
{
    return 0;
}
