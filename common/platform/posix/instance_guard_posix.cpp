// Linux:
// - one lock file per place a helper of the user might look (the runtime
//   folders that the environment and the system name; the home folders only
//   where the system gives the user no runtime folder, with the machine in
//   the file's name),
//   each held with flock, so that a helper that is killed never keeps the
//   next one from starting;
// - a stale file of the guard's name in a home folder it no longer uses is
//   removed where nobody holds it;
// - the locks taken in one order for every helper (by file identity), so
//   that of two helpers starting at once one always comes up;
// - the files sticky (a runtime folder's cleaner spares them) and removed
//   again, also when the helper is ended by a signal.
// Left to the OS: dropping the locks with the process.
#include "common/instance_guard.h"

#include "common/platform/posix/lock_path.h"
#include "common/platform/posix/ending_signals.h"
#include "common/platform/posix/exit_cleanup.h"
#include "common/trace.h"

#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <tuple>
#include <unistd.h>

namespace
{
bool IsUsableFolder(const std::string& path, struct stat& info)
{
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && access(path.c_str(), W_OK | X_OK) == 0;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFromUserDatabase()
{
    const passwd* entry = getpwuid(geteuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

std::string LocalHostName()
{
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 ? name : "";
}

std::string FirstLineOf(std::initializer_list<const char*> paths)
{
    std::string line;
    for (const char* path : paths)
        if (std::ifstream in{path}; in && std::getline(in, line) && !line.empty())
            return line;
    return {};
}

std::string MachineId()
{
    return FirstLineOf({"/etc/machine-id", "/var/lib/dbus/machine-id"});
}

std::string BootId()
{
    return FirstLineOf({"/proc/sys/kernel/random/boot_id"});
}

// The usable ones of `candidates`, each folder once however it is spelt, in
// one order for every helper.
std::vector<std::string> UsableFolders(const std::vector<std::string>& candidates)
{
    std::vector<std::pair<std::tuple<dev_t, ino_t>, std::string>> usable;
    for (const std::string& folder : candidates)
    {
        struct stat info{};
        if (!IsUsableFolder(folder, info))
            continue;
        const auto identity = std::make_tuple(info.st_dev, info.st_ino);
        if (std::none_of(usable.begin(), usable.end(), [&](const auto& seen) { return seen.first == identity; }))
            usable.emplace_back(identity, folder);
    }
    std::sort(usable.begin(), usable.end());
    std::vector<std::string> folders;
    for (const auto& entry : usable)
        folders.push_back(entry.second);
    return folders;
}

// Only a regular file of our own is a lock file: a FIFO, a device or another
// user's file planted at the path is neither used nor removed.
bool IsOwnRegularFile(int fd)
{
    struct stat info{};
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
}

enum class LockResult
{
    Held,
    HeldByAnother,
    Unusable,
};

struct HeldLock
{
    std::string path;
    int fd;
};
}

LockFolders DefaultLockFolders()
{
    LockFolders folders;
    folders.own = UsableFolders(RuntimeFolderCandidates(Environment("XDG_RUNTIME_DIR"), geteuid()));
    // Where the system gives the user a runtime folder, every helper of the
    // machine finds it, whatever its environment says; where it does not, a
    // helper told of another runtime folder and one told of none meet only
    // in the home folder.
    struct stat info{};
    const bool systemRuntime = IsUsableFolder(SystemRuntimeFolder(geteuid()), info);
    std::vector<std::string> homes = UsableFolders(HomeFolderCandidates(Environment("HOME"), HomeFromUserDatabase()));
    (systemRuntime ? folders.stale : folders.shared) = std::move(homes);
    return folders;
}

namespace
{
// The process that holds the lock on the open file `fd`, from the kernel's
// table of locks; 0 where it is not listed.
long HolderOf(int fd)
{
    struct stat file{};
    if (fstat(fd, &file) != 0)
        return 0;
    std::ifstream in("/proc/locks");
    const std::string locks((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FlockHolder(locks, major(file.st_dev), minor(file.st_dev), static_cast<unsigned long>(file.st_ino));
}
}

struct CInstanceGuard::Impl
{
    std::vector<HeldLock> held;
    bool anotherRunning = false;
    long holder = 0;   // the other helper's process, where known

    LockResult TryLock(const std::string& candidate)
    {
        // A few rounds cover a file that its holder unlinks between our open and lock.
        for (int attempt = 0; attempt < 8; ++attempt)
        {
            const int opened = open(candidate.c_str(),
                                    O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
            if (opened < 0)
                return LockResult::Unusable;
            if (!IsOwnRegularFile(opened))
            {
                close(opened);
                return LockResult::Unusable;
            }
            if (flock(opened, LOCK_EX | LOCK_NB) != 0)
            {
                const int error = errno;
                if (error == EWOULDBLOCK)
                    holder = HolderOf(opened);
                close(opened);
                return error == EWOULDBLOCK ? LockResult::HeldByAnother : LockResult::Unusable;
            }
            // Held until the clean-up registry knows the file: a signal
            // that ends the helper in between would leave it behind.
            CEndingSignalsHeld signalsHeld;
            if (IsSameFile(opened, candidate.c_str()))
            {
                // A runtime folder's cleaner removes files untouched for six
                // hours unless they are sticky.
                fchmod(opened, S_ISVTX | S_IRUSR | S_IWUSR);
                held.push_back({candidate, opened});
                RememberLockFile(opened, held.back().path.c_str());
                return LockResult::Held;
            }
            close(opened);
        }
        return LockResult::Unusable;
    }

    void ReleaseAll()
    {
        for (HeldLock& lock : held)
        {
            // Removed before the lock goes, so the folder stays clean; a
            // helper that opened the old file in the meantime notices and
            // retries. Removed before the registry forgets it, so that a
            // signal in between still leaves nothing behind.
            RemoveLockFileIfOurs(lock.fd, lock.path.c_str());
            ForgetLockFile(lock.fd);
            close(lock.fd);
        }
        held.clear();
    }

    ~Impl() { ReleaseAll(); }
};

namespace
{
// A lock file left by a helper that could not remove it (SIGKILL, a power
// cut) is removed where nobody holds it any more. True where somebody does.
bool RemoveIfStale(const std::string& path)
{
    const int opened = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (opened < 0)
        return false;
    bool held = false;
    if (IsOwnRegularFile(opened))
    {
        if (flock(opened, LOCK_EX | LOCK_NB) != 0)
            held = errno == EWOULDBLOCK;
        else if (IsSameFile(opened, path.c_str()))
        {
            unlink(path.c_str());
            wxLogTrace(kTraceMask, "guard: removed the stale %s", wxString::FromUTF8(path));
        }
    }
    close(opened);
    return held;
}
}

CInstanceGuard::CInstanceGuard(const wxString& name) : CInstanceGuard(name, DefaultLockFolders()) {}

CInstanceGuard::CInstanceGuard(const wxString& name, const LockFolders& folders)
    : m_impl(std::make_unique<Impl>())
{
    const std::string hostName = LocalHostName();
    const std::string logon =
        LogonScope(Environment("DISPLAY"), Environment("WAYLAND_DISPLAY"), Environment("XDG_SESSION_ID"), hostName);
    const std::string ownName = LockFileName(name.utf8_string(), logon);
    const std::string sharedName =
        LockFileName(name.utf8_string(), MachineScopedLogon(logon, hostName, MachineId(), BootId()));
    std::vector<std::string> paths;
    for (const std::string& folder : folders.own)
        paths.push_back(JoinLockPath(folder, ownName));
    for (const std::string& folder : folders.shared)
        paths.push_back(JoinLockPath(folder, sharedName));
    for (const std::string& folder : folders.stale)
    {
        // A helper of this machine and logon that found no runtime folder
        // holds its lock there.
        if (RemoveIfStale(JoinLockPath(folder, sharedName)))
        {
            wxLogTrace(kTraceMask, "guard: %s is held by another helper",
                       wxString::FromUTF8(JoinLockPath(folder, sharedName)));
            m_impl->anotherRunning = true;
            return;
        }
        // Earlier helpers kept theirs under the logon's name alone; one still
        // held there may be another machine's.
        RemoveIfStale(JoinLockPath(folder, ownName));
    }

    // The paths stay where the clean-up registry was told they are.
    m_impl->held.reserve(std::min<std::size_t>(paths.size(), kMaxLockFiles));
    for (const std::string& path : paths)
    {
        if (m_impl->held.size() == static_cast<std::size_t>(kMaxLockFiles))
            break;
        switch (m_impl->TryLock(path))
        {
        case LockResult::Held:
            wxLogTrace(kTraceMask, "guard: holding %s", wxString::FromUTF8(path));
            break;
        case LockResult::HeldByAnother:
            wxLogTrace(kTraceMask, "guard: %s is held by another helper", wxString::FromUTF8(path));
            m_impl->anotherRunning = true;
            m_impl->ReleaseAll();
            return;
        case LockResult::Unusable:
            wxLogTrace(kTraceMask, "guard: %s cannot be used", wxString::FromUTF8(path));
            break;
        }
    }
    if (m_impl->held.empty())
        wxLogTrace(kTraceMask, "guard: no usable lock file; starting without a guard");
}

CInstanceGuard::~CInstanceGuard() = default;

bool CInstanceGuard::IsAnotherRunning() const
{
    return m_impl->anotherRunning;
}

long CInstanceGuard::OtherHelpersProcess() const
{
    return m_impl->anotherRunning ? m_impl->holder : 0;
}
