#include "app/instance_guard.h"

#include "common/trace.h"

#include <wx/log.h>
#include <wx/snglinst.h>

// The toolkit's checker is a named mutex without a namespace prefix, so it is
// local to the user's logon, and the system drops it when the process dies.
struct CInstanceGuard::Impl
{
    wxSingleInstanceChecker checker;
};

CInstanceGuard::CInstanceGuard(const wxString& name) : m_impl(std::make_unique<Impl>())
{
    m_impl->checker.Create(name, wxString());
    wxLogTrace(kTraceMask, "guard: mutex \"%s\", another running %d", name, m_impl->checker.IsAnotherRunning());
}

CInstanceGuard::~CInstanceGuard() = default;

bool CInstanceGuard::IsAnotherRunning() const
{
    return m_impl->checker.IsAnotherRunning();
}
