#include "app/instance_guard.h"

#include "app/lock_path.h"
#include "common/exit_cleanup_posix.h"
#include "common/trace.h"

#include <wx/log.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool IsUsableFolder(const char* path)
{
    struct stat info{};
    return path && *path && stat(path, &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && access(path, W_OK | X_OK) == 0;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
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
}

struct CInstanceGuard::Impl
{
    std::string path;
    int fd = -1;
    bool anotherRunning = false;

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
                close(opened);
                return error == EWOULDBLOCK ? LockResult::HeldByAnother : LockResult::Unusable;
            }
            if (IsSameFile(opened, candidate.c_str()))
            {
                path = candidate;
                fd = opened;
                RememberLockFile(fd, path.c_str());
                return LockResult::Held;
            }
            close(opened);
        }
        return LockResult::Unusable;
    }

    ~Impl()
    {
        if (fd < 0)
            return;
        ForgetLockFile();
        // Removed before the lock goes, so the folder stays clean; a helper
        // that opened the old file in the meantime notices and retries.
        RemoveLockFileIfOurs(fd, path.c_str());
        close(fd);
    }
};

CInstanceGuard::CInstanceGuard(const wxString& name) : m_impl(std::make_unique<Impl>())
{
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    const std::string fileName =
        LockFileName(name.utf8_string(), LogonScope(Environment("DISPLAY"), Environment("WAYLAND_DISPLAY"),
                                                    Environment("XDG_SESSION_ID")));
    for (const std::string& folder :
         LockFolders(runtime, IsUsableFolder(runtime.c_str()), Environment("HOME")))
    {
        const std::string path = JoinLockPath(folder, fileName);
        switch (m_impl->TryLock(path))
        {
        case LockResult::Held:
            wxLogTrace(kTraceMask, "guard: holding %s", wxString::FromUTF8(path));
            return;
        case LockResult::HeldByAnother:
            wxLogTrace(kTraceMask, "guard: %s is held by another helper", wxString::FromUTF8(path));
            m_impl->anotherRunning = true;
            return;
        case LockResult::Unusable:
            wxLogTrace(kTraceMask, "guard: %s cannot be used", wxString::FromUTF8(path));
            break;
        }
    }
    wxLogTrace(kTraceMask, "guard: no usable lock file; starting without a guard");
}

CInstanceGuard::~CInstanceGuard() = default;

bool CInstanceGuard::IsAnotherRunning() const
{
    return m_impl->anotherRunning;
}
