#include "app/instance_guard.h"
#include "app/lock_path.h"

#include <gtest/gtest.h>

TEST(SingleInstanceName, IsProductDashUser)
{
    EXPECT_EQ(SingleInstanceName("alice"), "Merrow Quillmark Server-alice");
    EXPECT_EQ(SingleInstanceName(""), "Merrow Quillmark Server-");
}

TEST(LockPath, PrefersAUsableRuntimeFolder)
{
    struct Case
    {
        const char* runtime;
        bool usable;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/run/user/1000", true, "/home/a", "/run/user/1000"},
        {"/run/user/1000", false, "/home/a", "/home/a"},
        {"relative/dir", true, "/home/a", "/home/a"},
        {"", true, "/home/a", "/home/a"},
        {"", false, "", ""},
        {"", false, "not/absolute", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseLockFolder(c.runtime, c.usable, c.home), c.expected) << c.runtime;
}

TEST(LockPath, NameIsOneFileName)
{
    EXPECT_EQ(LockFileName("Merrow Quillmark Server-alice"), "Merrow Quillmark Server-alice");
    EXPECT_EQ(LockFileName("Merrow Quillmark Server-a/../b"), "Merrow Quillmark Server-a_.._b");
    EXPECT_EQ(LockFileName(".."), "_..");
    EXPECT_EQ(JoinLockPath("/run/user/1", "x"), "/run/user/1/x");
    EXPECT_EQ(JoinLockPath("/", "x"), "/x");
    EXPECT_EQ(JoinLockPath("", "x"), "");
}
