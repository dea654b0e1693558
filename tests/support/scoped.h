#pragma once

#include <optional>
#include <string>

#include <wx/string.h>

// An environment variable set (or, with no value, unset) for a scope; the old
// value, or its absence, comes back however the scope is left.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const char* value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// The working directory for a scope.
class ScopedWorkingDirectory
{
public:
    explicit ScopedWorkingDirectory(const wxString& folder);
    ~ScopedWorkingDirectory();
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

    bool Changed() const { return m_changed; }

private:
    wxString m_old;
    bool m_changed;
};
