/*
 * Constructors save the current state before changing it and destructors put it back, so nested
 * scopes must end in reverse order.
 */
#include "scoped.h"

#include <cstdlib>

#include <wx/filefn.h>

ScopedVariable::ScopedVariable(const char* name, const char* value) : m_name(name)
{
    // Copied before setenv, which may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name))
        m_old = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedVariable::~ScopedVariable()
{
    if (m_old)
        setenv(m_name.c_str(), m_old->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

ScopedWorkingDirectory::ScopedWorkingDirectory(const wxString& folder)
    : m_old(wxGetCwd()), m_changed(wxSetWorkingDirectory(folder))
{
}

ScopedWorkingDirectory::~ScopedWorkingDirectory()
{
    wxSetWorkingDirectory(m_old);
}
