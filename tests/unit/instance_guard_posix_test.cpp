#include "app/instance_guard.h"

#include "scoped.h"
#include "temp_install.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The guard's file for a name in a folder, on the display these tests use.
std::string LockFile(const std::string& folder, const std::string& name)
{
    return folder + "/" + name + " @:77";
}

struct OneLogon
{
    ScopedVariable display{"DISPLAY", ":77"};
    ScopedVariable wayland{"WAYLAND_DISPLAY", nullptr};
    ScopedVariable session{"XDG_SESSION_ID", nullptr};
};

// A runtime folder of its own, on the display of OneLogon.
struct GuardFolder
{
    OneLogon logon;
    TempInstall install;
    ScopedVariable runtime{"XDG_RUNTIME_DIR", install.Folder().c_str()};

    const std::string& Folder() const { return install.Folder(); }
};
}

TEST(InstanceGuard, ExcludesTheSameNameOnly)
{
    GuardFolder folder;
    auto first = std::make_unique<CInstanceGuard>("Merrow Quillmark Server-alice");
    EXPECT_FALSE(first->IsAnotherRunning());
    EXPECT_TRUE(CInstanceGuard("Merrow Quillmark Server-alice").IsAnotherRunning());
    EXPECT_FALSE(CInstanceGuard("Merrow Quillmark Server-bob").IsAnotherRunning());
    EXPECT_FALSE(CInstanceGuard("Merrow Quillmark Server-").IsAnotherRunning());
    // Two helpers of a user with no name still exclude each other.
    CInstanceGuard nameless("Merrow Quillmark Server-");
    EXPECT_TRUE(CInstanceGuard("Merrow Quillmark Server-").IsAnotherRunning());

    first.reset();
    EXPECT_FALSE(std::filesystem::exists(LockFile(folder.Folder(), "Merrow Quillmark Server-alice")));
    EXPECT_FALSE(CInstanceGuard("Merrow Quillmark Server-alice").IsAnotherRunning());
}

TEST(InstanceGuard, KilledHolderLeavesNoStaleLock)
{
    GuardFolder folder;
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
    EXPECT_TRUE(std::filesystem::exists(LockFile(folder.Folder(), "Merrow Quillmark Server-carol")));
    EXPECT_FALSE(CInstanceGuard("Merrow Quillmark Server-carol").IsAnotherRunning());
    close(ready[0]);
    close(ready[1]);
}

TEST(InstanceGuard, UnusableFoldersLetStartUpGoOn)
{
    ScopedVariable runtime("XDG_RUNTIME_DIR", "/nonexistent/runtime");
    ScopedVariable home("HOME", "/nonexistent/home");
    EXPECT_FALSE(CInstanceGuard("Merrow Quillmark Server-dave").IsAnotherRunning());
}

TEST(InstanceGuard, LockIsNotInheritedByChildren)
{
    GuardFolder folder;
    auto guard = std::make_unique<CInstanceGuard>("Merrow Quillmark Server-erin");
    // The end of this close-on-exec pipe marks the child's exec: from then on
    // it holds only what it inherited.
    int execed[2];
    ASSERT_EQ(pipe2(execed, O_CLOEXEC), 0);
    const pid_t child = fork();
    if (child == 0)
    {
        execl("/bin/sleep", "sleep", "5", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(execed[1]);
    char byte;
    ASSERT_EQ(read(execed[0], &byte, 1), 0);
    close(execed[0]);
    guard.reset();
    EXPECT_FALSE(CInstanceGuard("Merrow Quillmark Server-erin").IsAnotherRunning());
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

TEST(InstanceGuard, EachDisplayIsALogonOfItsOwn)
{
    TempInstall folder;
    ScopedVariable runtime("XDG_RUNTIME_DIR", folder.Folder().c_str());
    ScopedVariable session("XDG_SESSION_ID", "4");
    ScopedVariable display("DISPLAY", ":5");
    CInstanceGuard first("Merrow Quillmark Server-frank");
    EXPECT_TRUE(CInstanceGuard("Merrow Quillmark Server-frank").IsAnotherRunning());
    {
        ScopedVariable screen("DISPLAY", ":5.1");
        EXPECT_TRUE(CInstanceGuard("Merrow Quillmark Server-frank").IsAnotherRunning());
    }
    ScopedVariable other("DISPLAY", ":6");
    EXPECT_FALSE(CInstanceGuard("Merrow Quillmark Server-frank").IsAnotherRunning());
}

TEST(InstanceGuard, LongLoginNamesStillExclude)
{
    GuardFolder folder;
    for (std::size_t length : {232, 255})
    {
        const std::string name = "Merrow Quillmark Server-" + std::string(length, 'g');
        CInstanceGuard first(name);
        EXPECT_TRUE(CInstanceGuard(name).IsAnotherRunning()) << length;
        EXPECT_FALSE(CInstanceGuard(name + "h").IsAnotherRunning()) << length;
    }
}

// Whatever sits at the lock path and is not a regular file of ours is neither
// used nor removed; the guard then keeps its file in the home folder.
TEST(InstanceGuard, LeavesFilesThatAreNotItsOwnAlone)
{
    OneLogon logon;
    TempInstall runtimeFolder("runtime");
    TempInstall homeFolder("home");
    ScopedVariable runtime("XDG_RUNTIME_DIR", runtimeFolder.Folder().c_str());
    ScopedVariable home("HOME", homeFolder.Folder().c_str());
    const std::string name = "Merrow Quillmark Server-grace";
    const std::string planted = LockFile(runtimeFolder.Folder(), name);

    struct Plant
    {
        const char* what;
        void (*make)(const std::string& path);
    };
    const Plant plants[] = {
        {"FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"symlink", [](const std::string& path) { ASSERT_EQ(symlink("/etc/hostname", path.c_str()), 0); }},
        {"folder", [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }},
        {"another user's file",
         [](const std::string& path) {
             TempInstall::WriteFile(path, "");
             if (geteuid() != 0 || chown(path.c_str(), 65534, 65534) != 0)
                 GTEST_SKIP() << "needs root";
         }},
    };
    for (const Plant& plant : plants)
    {
        SCOPED_TRACE(plant.what);
        std::filesystem::remove(planted);
        plant.make(planted);
        if (testing::Test::IsSkipped())
            continue;
        const auto before = std::filesystem::symlink_status(planted).type();
        {
            CInstanceGuard first(name);
            EXPECT_FALSE(first.IsAnotherRunning());
            EXPECT_TRUE(std::filesystem::exists(LockFile(homeFolder.Folder(), name)));
            EXPECT_TRUE(CInstanceGuard(name).IsAnotherRunning());
        }
        EXPECT_EQ(std::filesystem::symlink_status(planted).type(), before);
        EXPECT_FALSE(std::filesystem::exists(LockFile(homeFolder.Folder(), name)));
        std::filesystem::remove(planted);
    }
}

TEST(InstanceGuard, AFileReplacedWhileHeldIsNotRemoved)
{
    GuardFolder folder;
    const std::string path = LockFile(folder.Folder(), "Merrow Quillmark Server-heidi");
    {
        CInstanceGuard guard("Merrow Quillmark Server-heidi");
        ASSERT_TRUE(std::filesystem::exists(path));
        std::filesystem::remove(path);
        TempInstall::WriteFile(path, "someone else's");
    }
    EXPECT_EQ(TempInstall::ReadFile(path), "someone else's");
}
