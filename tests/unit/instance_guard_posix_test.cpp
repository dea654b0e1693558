#include "common/instance_guard.h"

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

// A folder of its own for the guard's lock, on the display of OneLogon.
struct GuardFolder
{
    OneLogon logon;
    TempInstall install;

    const std::string& Folder() const { return install.Folder(); }
    std::vector<std::string> Folders() const { return {install.Folder()}; }
};
}

TEST(InstanceGuard, ExcludesTheSameNameOnly)
{
    GuardFolder folder;
    auto first = std::make_unique<CInstanceGuard>("Merrow Quillmark Server-alice", folder.Folders());
    EXPECT_FALSE(first->IsAnotherRunning());
    EXPECT_TRUE(CInstanceGuard("Merrow Quillmark Server-alice", folder.Folders()).IsAnotherRunning());
    EXPECT_FALSE(CInstanceGuard("Merrow Quillmark Server-bob", folder.Folders()).IsAnotherRunning());
    EXPECT_FALSE(CInstanceGuard("Merrow Quillmark Server-", folder.Folders()).IsAnotherRunning());
    // Two helpers of a user with no name still exclude each other.
    CInstanceGuard nameless("Merrow Quillmark Server-", folder.Folders());
    EXPECT_TRUE(CInstanceGuard("Merrow Quillmark Server-", folder.Folders()).IsAnotherRunning());

    first.reset();
    EXPECT_FALSE(std::filesystem::exists(LockFile(folder.Folder(), "Merrow Quillmark Server-alice")));
    EXPECT_FALSE(CInstanceGuard("Merrow Quillmark Server-alice", folder.Folders()).IsAnotherRunning());
}

TEST(InstanceGuard, KilledHolderLeavesNoStaleLock)
{
    GuardFolder folder;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0)
    {
        CInstanceGuard guard("Merrow Quillmark Server-carol", folder.Folders());
        (void)!write(ready[1], "x", 1);
        pause();
        _exit(0);
    }
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_TRUE(CInstanceGuard("Merrow Quillmark Server-carol", folder.Folders()).IsAnotherRunning());
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    // The file is still there, with a pid that may be anyone's by now.
    EXPECT_TRUE(std::filesystem::exists(LockFile(folder.Folder(), "Merrow Quillmark Server-carol")));
    EXPECT_FALSE(CInstanceGuard("Merrow Quillmark Server-carol", folder.Folders()).IsAnotherRunning());
    close(ready[0]);
    close(ready[1]);
}

TEST(InstanceGuard, UnusableFoldersLetStartUpGoOn)
{
    const std::vector<std::string> folders = {"/nonexistent/runtime", "/nonexistent/home"};
    EXPECT_FALSE(CInstanceGuard("Merrow Quillmark Server-dave", folders).IsAnotherRunning());
    EXPECT_FALSE(CInstanceGuard("Merrow Quillmark Server-dave", folders).IsAnotherRunning());
}

TEST(InstanceGuard, LockIsNotInheritedByChildren)
{
    GuardFolder folder;
    auto guard = std::make_unique<CInstanceGuard>("Merrow Quillmark Server-erin", folder.Folders());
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
    EXPECT_FALSE(CInstanceGuard("Merrow Quillmark Server-erin", folder.Folders()).IsAnotherRunning());
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

TEST(InstanceGuard, EachDisplayIsALogonOfItsOwn)
{
    GuardFolder folder;
    ScopedVariable session("XDG_SESSION_ID", "4");
    ScopedVariable display("DISPLAY", ":5");
    CInstanceGuard first("Merrow Quillmark Server-frank", folder.Folders());
    EXPECT_TRUE(CInstanceGuard("Merrow Quillmark Server-frank", folder.Folders()).IsAnotherRunning());
    {
        ScopedVariable screen("DISPLAY", ":5.1");
        EXPECT_TRUE(CInstanceGuard("Merrow Quillmark Server-frank", folder.Folders()).IsAnotherRunning());
    }
    // The same display under its other names is the same logon.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    for (const std::string& alias : std::vector<std::string>{"unix:5", "unix:5.0", "unix/:5", std::string(host) + ":5"})
    {
        ScopedVariable aliased("DISPLAY", alias.c_str());
        EXPECT_TRUE(CInstanceGuard("Merrow Quillmark Server-frank", folder.Folders()).IsAnotherRunning()) << alias;
    }
    ScopedVariable other("DISPLAY", ":6");
    EXPECT_FALSE(CInstanceGuard("Merrow Quillmark Server-frank", folder.Folders()).IsAnotherRunning());
}

TEST(InstanceGuard, LongLoginNamesStillExclude)
{
    GuardFolder folder;
    for (std::size_t length : {232, 255})
    {
        const std::string name = "Merrow Quillmark Server-" + std::string(length, 'g');
        CInstanceGuard first(name, folder.Folders());
        EXPECT_TRUE(CInstanceGuard(name, folder.Folders()).IsAnotherRunning()) << length;
        EXPECT_FALSE(CInstanceGuard(name + "h", folder.Folders()).IsAnotherRunning()) << length;
    }
}

// Whatever sits at the lock path and is not a regular file of ours is neither
// used nor removed; the guard then holds its lock in the other folder.
TEST(InstanceGuard, LeavesFilesThatAreNotItsOwnAlone)
{
    OneLogon logon;
    TempInstall runtimeFolder("runtime");
    TempInstall homeFolder("home");
    const std::vector<std::string> folders = {runtimeFolder.Folder(), homeFolder.Folder()};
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
            CInstanceGuard first(name, folders);
            EXPECT_FALSE(first.IsAnotherRunning());
            EXPECT_TRUE(std::filesystem::exists(LockFile(homeFolder.Folder(), name)));
            EXPECT_TRUE(CInstanceGuard(name, folders).IsAnotherRunning());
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
        CInstanceGuard guard("Merrow Quillmark Server-heidi", folder.Folders());
        ASSERT_TRUE(std::filesystem::exists(path));
        std::filesystem::remove(path);
        TempInstall::WriteFile(path, "someone else's");
    }
    EXPECT_EQ(TempInstall::ReadFile(path), "someone else's");
}

// A helper started with another environment looks in other places too: any
// one place held by another helper means another runs, whichever places each
// of them could use; the lock files are sticky, and all of them go at the end.
TEST(InstanceGuard, AnyPlaceHeldMeansAnotherRuns)
{
    OneLogon logon;
    TempInstall a("a"), b("b"), c("c");
    const std::string name = "Merrow Quillmark Server-ivan";
    struct Case
    {
        const char* what;
        std::vector<std::string> first;
        std::vector<std::string> second;
    };
    const Case cases[] = {
        {"the same places", {a.Folder(), b.Folder()}, {a.Folder(), b.Folder()}},
        {"one of two", {a.Folder(), b.Folder()}, {b.Folder()}},
        {"a missing place first", {a.Folder()}, {"/nonexistent/runtime", a.Folder()}},
        {"more places than the first", {b.Folder()}, {a.Folder(), b.Folder(), c.Folder()}},
    };
    for (const Case& t : cases)
    {
        {
            CInstanceGuard first(name, t.first);
            ASSERT_FALSE(first.IsAnotherRunning()) << t.what;
            for (const std::string& folder : t.first)
            {
                struct stat info{};
                ASSERT_EQ(stat(LockFile(folder, name).c_str(), &info), 0) << t.what;
                EXPECT_EQ(info.st_mode & 07777, S_ISVTX | 0600) << t.what;
            }
            EXPECT_TRUE(CInstanceGuard(name, t.second).IsAnotherRunning()) << t.what;
            // The second one took nothing, so the first still holds all.
            EXPECT_TRUE(CInstanceGuard(name, t.first).IsAnotherRunning()) << t.what;
        }
        for (const TempInstall* folder : {&a, &b, &c})
            EXPECT_FALSE(std::filesystem::exists(LockFile(folder->Folder(), name))) << t.what;
    }
}
