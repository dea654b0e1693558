#include "app/instance_guard.h"

#include "temp_install.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
class RuntimeFolder
{
public:
    explicit RuntimeFolder(const std::string& folder)
    {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_old = old ? old : "";
        m_had = old != nullptr;
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
    ~RuntimeFolder()
    {
        if (m_had)
            setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

private:
    std::string m_old;
    bool m_had;
};
}

TEST(InstanceGuard, ExcludesTheSameNameOnly)
{
    TempInstall folder;
    RuntimeFolder runtime(folder.Folder());
    auto first = std::make_unique<CInstanceGuard>("Merrow Quillmark Server-alice");
    EXPECT_FALSE(first->IsAnotherRunning());
    EXPECT_TRUE(CInstanceGuard("Merrow Quillmark Server-alice").IsAnotherRunning());
    EXPECT_FALSE(CInstanceGuard("Merrow Quillmark Server-bob").IsAnotherRunning());
    EXPECT_TRUE(CInstanceGuard("Merrow Quillmark Server-").IsAnotherRunning() == false);

    first.reset();
    EXPECT_FALSE(std::filesystem::exists(folder.Folder() + "/Merrow Quillmark Server-alice"));
    EXPECT_FALSE(CInstanceGuard("Merrow Quillmark Server-alice").IsAnotherRunning());
}

TEST(InstanceGuard, KilledHolderLeavesNoStaleLock)
{
    TempInstall folder;
    RuntimeFolder runtime(folder.Folder());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0)
    {
        CInstanceGuard guard("Merrow Quillmark Server-carol");
        (void)!write(ready[1], "x", 1);
        pause();
        _exit(0);
    }
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_TRUE(CInstanceGuard("Merrow Quillmark Server-carol").IsAnotherRunning());
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    // The file is still there, with a pid that may be anyone's by now.
    EXPECT_TRUE(std::filesystem::exists(folder.Folder() + "/Merrow Quillmark Server-carol"));
    EXPECT_FALSE(CInstanceGuard("Merrow Quillmark Server-carol").IsAnotherRunning());
    close(ready[0]);
    close(ready[1]);
}

TEST(InstanceGuard, UnusableFoldersLetStartUpGoOn)
{
    RuntimeFolder runtime("/nonexistent/runtime");
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", "/nonexistent/home", 1);
    EXPECT_FALSE(CInstanceGuard("Merrow Quillmark Server-dave").IsAnotherRunning());
    setenv("HOME", savedHome.c_str(), 1);
}

TEST(InstanceGuard, LockIsNotInheritedByChildren)
{
    TempInstall folder;
    RuntimeFolder runtime(folder.Folder());
    auto guard = std::make_unique<CInstanceGuard>("Merrow Quillmark Server-erin");
    const pid_t child = fork();
    if (child == 0)
    {
        execl("/bin/sleep", "sleep", "5", static_cast<char*>(nullptr));
        _exit(127);
    }
    usleep(100000);
    guard.reset();
    EXPECT_FALSE(CInstanceGuard("Merrow Quillmark Server-erin").IsAnotherRunning());
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}
