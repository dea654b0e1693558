#include "modules/launcher.h"

#include "temp_install.h"
#include "wait_for.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace
{
// The application's recorded runs, once there are `count` of them.
std::vector<std::string> WaitForRuns(const std::string& path, std::size_t count)
{
    std::vector<std::string> lines;
    WaitFor("the application's run " + std::to_string(count), [&] {
        lines.clear();
        std::istringstream in(TempInstall::ReadFile(path));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines.size() >= count;
    });
    return lines;
}

std::string Field(const std::string& line, const std::string& key)
{
    const std::regex pattern("(^|\t)" + key + "=([^\t]*)");
    std::smatch match;
    return std::regex_search(line, match, pattern) ? match[2].str() : "?";
}
}

TEST(Launcher, StartsTheFoldersApplicationDetached)
{
    TempInstall install("it's \"odd\" 50% $(id) \\ M\xC3\xBCller");
    install.AddApplication("linger_ms=2000\n");
    const std::string cwd = getcwd(nullptr, 0);
    LaunchServerUi(install.FolderName());
    const auto runs = WaitForRuns(install.ApplicationPath() + ".runs", 1);
    ASSERT_EQ(runs.size(), 1u);
    const std::string& run = runs[0];
    EXPECT_EQ(Field(run, "args"), "showServerUI");
    EXPECT_EQ(Field(run, "sid"), Field(run, "pid"));
    EXPECT_EQ(Field(run, "fds"), "0,1,2");
    EXPECT_EQ(Field(run, "std"), "/dev/null|/dev/null|/dev/null");
    EXPECT_NE(Field(run, "ppid"), std::to_string(getpid()));
    EXPECT_EQ(Field(run, "cwd"), cwd);
    EXPECT_EQ(Field(run, "self"), install.ApplicationPath());
    EXPECT_TRUE(ProcessAlive(std::stoi(Field(run, "pid"))));
}

TEST(Launcher, MissingApplicationIsSilent)
{
    TempInstall install;
    testing::internal::CaptureStderr();
    LaunchServerUi(install.FolderName());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The application gets the environment the process was started with; what
// changed it since (the toolkit, for one) stays with the process.
TEST(Launcher, PassesTheStartupEnvironment)
{
    TempInstall install;
    install.AddApplication();
    ASSERT_EQ(std::getenv("QUILLMARK_MARKER"), nullptr);
    setenv("QUILLMARK_MARKER", "set later", 1);
    LaunchServerUi(install.FolderName());
    unsetenv("QUILLMARK_MARKER");
    const auto runs = WaitForRuns(install.ApplicationPath() + ".runs", 1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(Field(runs[0], "marker"), "-");
}
