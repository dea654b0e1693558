#pragma once

#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

// The name two helpers of the same user share: "<product>-<login name>".
// An unknown user gives a name that ends in the dash; such helpers still
// exclude each other.
wxString SingleInstanceName(const wxString& userName);

// POSIX: the places the guard takes its locks in (here, not beside the other
// POSIX lock names, because the guard's constructor takes them on every
// platform; Windows ignores them). Files in `shared` may be
// seen by other machines too (a home folder on a network share), so their
// names carry this machine's identity besides the logon. `stale` are places
// the guard no longer uses, where a lock file of its name that nobody holds
// is removed.
struct LockFolders
{
    std::vector<std::string> own;
    std::vector<std::string> shared;
    std::vector<std::string> stale;
};

// Held for the helper's whole life. On Windows a named mutex (the toolkit's
// wxSingleInstanceChecker); on POSIX kernel-held locks on files, one in each
// place a helper of the same user and machine might look, so a helper that is
// killed never keeps the next one from starting.
class CInstanceGuard
{
public:
    explicit CInstanceGuard(const wxString& name);
    // POSIX: the guard with its lock files in `folders` alone, in the order
    // given (tests give their own folders). Windows ignores `folders`.
    CInstanceGuard(const wxString& name, const LockFolders& folders);
    CInstanceGuard(const wxString& name, const std::vector<std::string>& folders)
        : CInstanceGuard(name, LockFolders{folders, {}, {}})
    {
    }
    ~CInstanceGuard();

    CInstanceGuard(const CInstanceGuard&) = delete;
    CInstanceGuard& operator=(const CInstanceGuard&) = delete;

    // False also when the guard could not be set up at all: start-up then
    // goes on without one.
    bool IsAnotherRunning() const;
    // The process of the helper that holds the guard, where another does and
    // the system tells (POSIX: the holder of the lock file found held); 0
    // where it is not known (Windows: a mutex tells no owner).
    long OtherHelpersProcess() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// POSIX: the usable places the guard takes its locks in, each list in the one
// order every helper takes them: this machine's runtime folders, and the home
// folders where the system gives the user no runtime folder.
LockFolders DefaultLockFolders();
