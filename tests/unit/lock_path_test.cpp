#include "common/platform/posix/lock_path.h"

#include <gtest/gtest.h>

#include <set>

TEST(LockPath, EveryPlaceAHelperMightLook)
{
    using Folders = std::vector<std::string>;
    struct Case
    {
        const char* runtime;
        const char* home;
        const char* userHome;
        Folders runtimeFolders;
        Folders homeFolders;
    };
    const Case cases[] = {
        {"/run/user/1000", "/home/a", "/home/a", {"/run/user/1000"}, {"/home/a"}},
        {"", "", "/home/a", {"/run/user/1000"}, {"/home/a"}},
        {"/tmp/stale-runtime", "/tmp/h", "/home/a", {"/tmp/stale-runtime", "/run/user/1000"}, {"/tmp/h", "/home/a"}},
        {"/run/user/1000/", "/home/a/", "/home/a", {"/run/user/1000"}, {"/home/a"}},
        {"relative/dir", "not/absolute", "", {"/run/user/1000"}, {}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RuntimeFolderCandidates(c.runtime, 1000), c.runtimeFolders) << c.runtime;
        EXPECT_EQ(HomeFolderCandidates(c.home, c.userHome), c.homeFolders) << c.home;
    }
}

// Two machines that share a home folder are two logons, also on the same
// display number; the machine id tells them apart, the boot id where there
// is none, the host name only where neither is known, since a host name can
// change under a running helper.
TEST(LockPath, ALockOtherMachinesSeeNamesTheMachine)
{
    struct Case
    {
        const char* logon;
        const char* host;
        const char* machineId;
        const char* expected;
    };
    const Case cases[] = {
        {":0", "desk-a", "3f2a9c1b7d5e4f60a1b2c3d4e5f60718\n", ":0 on machine 3f2a9c1b7d5e"},
        {":0", "desk-b", "", ":0 on desk-b"},
        {"", "desk-a", "abc", "on machine abc"},
        {"session 4", "", "", "session 4 on unnamed host"},
        {"session 4", "", "\n", "session 4 on unnamed host"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MachineScopedLogon(c.logon, c.host, c.machineId), c.expected) << c.host;
    // A new host name is the same machine, also where only the boot id names it.
    EXPECT_EQ(MachineScopedLogon(":0", "hosta", "3f2a9c1b7d5e"), MachineScopedLogon(":0", "hostc", "3f2a9c1b7d5e"));
    const std::string boot = "5d0c2a7e-91b4-4c3f-8e2d-0a1b2c3d4e5f\n";
    EXPECT_EQ(MachineScopedLogon(":0", "hosta", "", boot), ":0 on boot 5d0c2a7e91b4");
    EXPECT_EQ(MachineScopedLogon(":0", "hosta", "", boot), MachineScopedLogon(":0", "hostc", "\n", boot));
    EXPECT_EQ(MachineScopedLogon(":0", "hosta", "3f2a9c1b7d5e", boot), ":0 on machine 3f2a9c1b7d5e");
    EXPECT_NE(LockFileName("Merrow Quillmark Server-root", MachineScopedLogon(":0", "desk-a", "")),
              LockFileName("Merrow Quillmark Server-root", MachineScopedLogon(":0", "desk-b", "")));
}

TEST(LockPath, LogonIsTheDisplayElseTheSession)
{
    struct Case
    {
        const char* display;
        const char* wayland;
        const char* session;
        const char* expected;
    };
    const Case cases[] = {
        {":0", "wayland-0", "3", ":0"},
        {":1.0", "", "", ":1"},
        {"unix:0", "", "", ":0"},
        {"unix:0.0", "", "", ":0"},
        {"unix/:0", "", "", ":0"},
        {"desk:0.1", "", "", ":0"},
        {"localhost:10.0", "", "", "localhost:10"},
        {"host.example:2", "", "", "host.example:2"},
        {"", "wayland-1", "7", "wayland-1"},
        {"", "", "7", "session 7"},
        {"", "", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogonScope(c.display, c.wayland, c.session, "desk"), c.expected) << c.display;
}

TEST(LockPath, NameIsOneFileName)
{
    struct Case
    {
        std::string instance;
        std::string scope;
        std::string expected;
    };
    const Case cases[] = {
        {"Merrow Quillmark Server-alice", "", "Merrow Quillmark Server-alice"},
        {"Merrow Quillmark Server-alice", ":0", "Merrow Quillmark Server-alice @:0"},
        {"Merrow Quillmark Server-a/../b", "", "Merrow Quillmark Server-a_.._b"},
        {"Merrow Quillmark Server-", "wayland/0", "Merrow Quillmark Server- @wayland_0"},
        {"..", "", "_.."},
        {std::string("a\0b", 3), "", "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LockFileName(c.instance, c.scope), c.expected) << c.instance;
    EXPECT_EQ(JoinLockPath("/run/user/1", "x"), "/run/user/1/x");
    EXPECT_EQ(JoinLockPath("/", "x"), "/x");
    EXPECT_EQ(JoinLockPath("", "x"), "");
}

TEST(LockPath, LongNamesAreShortenedAndStayApart)
{
    const std::string product = "Merrow Quillmark Server-";
    std::set<std::string> seen;
    for (std::size_t length : {230, 231, 232, 240, 255})
        for (char last : {'a', 'b'})
        {
            const std::string user = std::string(length - 1, 'u') + last;
            const std::string name = LockFileName(product + user, ":0");
            EXPECT_LE(name.size(), 255u) << length;
            EXPECT_EQ(name.rfind(product, 0), 0u);
            EXPECT_TRUE(seen.insert(name).second) << "two users share " << name;
            EXPECT_EQ(name, LockFileName(product + user, ":0"));
        }
    // A cut never splits a character.
    std::string umlauts;
    for (int i = 0; i < 130; ++i)
        umlauts += "\xC3\xBC";
    const std::string cut = LockFileName(product + umlauts, "");
    const std::size_t hash = cut.rfind(" #");
    ASSERT_NE(hash, std::string::npos);
    EXPECT_EQ((hash - product.size()) % 2, 0u);
}

// The process holding a lock file is read off the kernel's table of locks by
// the file's device and inode; POSIX locks and other files do not count.
TEST(LockPath, TheLockHolderIsReadOffTheKernelsTable)
{
    const std::string table = "1: POSIX  ADVISORY  WRITE 4242 08:01:5678 0 EOF\n"
                              "2: FLOCK  ADVISORY  WRITE 3131 08:01:9999 0 EOF\n"
                              "3: FLOCK  ADVISORY  WRITE 1717 08:01:5678 0 EOF\n"
                              "4: FLOCK  ADVISORY  WRITE 2828 fd:00:5678 0 EOF\n";
    EXPECT_EQ(FlockHolder(table, 8, 1, 5678), 1717);
    EXPECT_EQ(FlockHolder(table, 0xfd, 0, 5678), 2828);
    EXPECT_EQ(FlockHolder(table, 8, 1, 1234), 0);
    EXPECT_EQ(FlockHolder("", 8, 1, 5678), 0);
    EXPECT_EQ(FlockHolder("garbage\n5: FLOCK\n", 8, 1, 5678), 0);
}
