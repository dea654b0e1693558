/*
 * Pins the window title with and without a subtitle, and the paths of the command-line folder and
 * program under the product folder. The path builders are first given a folder and separator
 * directly, then read through the process's working directory, which the last test changes one
 * scope at a time.
 */
#include "common/product.h"

#include "scoped.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <filesystem>
#include <string>
#include <unistd.h>

TEST(MakeWindowTitle, AddsSubtitleOnlyWhenGiven)
{
    EXPECT_EQ(MakeWindowTitle("About"), "Merrow Quillmark Server Helper: About");
    EXPECT_EQ(MakeWindowTitle(""), "Merrow Quillmark Server Helper");
}

TEST(CliPaths, JoinWithoutNormalising)
{
    struct Case
    {
        const char* folder;
        wxChar separator;
        const char* cliFolder;
        const char* cliPath;
    };
    // The separator is added even when the folder already ends in one, so "/" gives "//cli/". An
    // empty folder gives empty results, not a path from the root.
    const Case cases[] = {
        {"C:\\Product", '\\', "C:\\Product\\cli\\", "C:\\Product\\cli\\Quillmark.exe"},
        {"C:\\", '\\', "C:\\\\cli\\", "C:\\\\cli\\Quillmark.exe"},
        {"/opt/quillmark", '/', "/opt/quillmark/cli/", "/opt/quillmark/cli/Quillmark.exe"},
        {"/", '/', "//cli/", "//cli/Quillmark.exe"},
        {"/srv/50% \"done\"", '/', "/srv/50% \"done\"/cli/", "/srv/50% \"done\"/cli/Quillmark.exe"},
        {"", '/', "", ""},
        {"", '\\', "", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CliFolderFor(c.folder, c.separator), c.cliFolder) << c.folder;
        EXPECT_EQ(CliPathFor(c.folder, c.separator), c.cliPath) << c.folder;
    }
}

TEST(CliPaths, FollowTheWorkingDirectoryAtEachCall)
{
    // The machine's temporary folder as getcwd spells it (TMPDIR honoured).
    const std::string temporary = std::filesystem::canonical(std::filesystem::temp_directory_path()).string();
    {
        ScopedWorkingDirectory tmp(wxString::FromUTF8(temporary));
        ASSERT_TRUE(tmp.Changed());
        EXPECT_EQ(GetCliPath(), wxString::FromUTF8(temporary + "/cli/Quillmark.exe"));
    }
    {
        ScopedWorkingDirectory root("/");
        ASSERT_TRUE(root.Changed());
        EXPECT_EQ(GetCliFolder(), "//cli/");
    }

    // Deeper than the toolkit's own working-directory buffer holds.
    std::string deep = temporary + "/quillmark-deep-" + std::to_string(getpid());
    // Kept before the loop lengthens the path, so that the whole chain can be removed from its
    // first folder.
    const std::string top = deep;
    // Each pass adds 101 bytes, which keeps every name within the usual limit of 255 while the
    // path grows to at least 1500.
    while (deep.size() < 1500)
        deep += "/" + std::string(100, 'd');
    std::filesystem::create_directories(deep);
    {
        ScopedWorkingDirectory deeper(wxString::FromUTF8(deep));
        ASSERT_TRUE(deeper.Changed());
        EXPECT_EQ(GetCliPath(), wxString::FromUTF8(deep + "/cli/Quillmark.exe"));
    }
    std::filesystem::remove_all(top);
}
