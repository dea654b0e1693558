#include "app/instance_guard.h"

#include "app/lock_path.h"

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

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

bool SameFile(int fd, const std::string& path)
{
    struct stat opened{}, named{};
    return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}
}

struct CInstanceGuard::Impl
{
    std::string path;
    int fd = -1;
    bool anotherRunning = false;

    ~Impl()
    {
        if (fd < 0)
            return;
        // Unlinking before the lock goes keeps the folder clean; a helper that
        // opened the old file in the meantime notices the unlink and retries.
        unlink(path.c_str());
        close(fd);
    }
};

CInstanceGuard::CInstanceGuard(const wxString& name) : m_impl(std::make_unique<Impl>())
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder =
        ChooseLockFolder(runtime ? runtime : "", IsUsableFolder(runtime), HomeFolder());
    m_impl->path = JoinLockPath(folder, LockFileName(name.utf8_string()));
    if (m_impl->path.empty())
        return;

    // A few rounds cover a file that its holder unlinks between our open and lock.
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        const int fd = open(m_impl->path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        {
            const int error = errno;
            close(fd);
            m_impl->anotherRunning = (error == EWOULDBLOCK);
            return;
        }
        if (SameFile(fd, m_impl->path))
        {
            m_impl->fd = fd;
            return;
        }
        close(fd);
    }
}

CInstanceGuard::~CInstanceGuard() = default;

bool CInstanceGuard::IsAnotherRunning() const
{
    return m_impl->anotherRunning;
}
