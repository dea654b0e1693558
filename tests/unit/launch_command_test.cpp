#include "modules/launch_command.h"

#include <gtest/gtest.h>

TEST(ServerUiCommandLine, QuotesTheProgramInTheInstallFolder)
{
    EXPECT_EQ(ServerUiCommandLine(L"C:\\Product"), L"\"C:\\Product\\Merrow Quillmark.exe\" showServerUI");
    EXPECT_EQ(ServerUiCommandLine(L"C:\\"), L"\"C:\\\\Merrow Quillmark.exe\" showServerUI");
    EXPECT_EQ(ServerUiCommandLine(L"D:\\Programme\\M\u00FCller 50%"),
              L"\"D:\\Programme\\M\u00FCller 50%\\Merrow Quillmark.exe\" showServerUI");
}

TEST(ServerUiArguments, AreTheFoldersProgramAndTheMode)
{
    const char* folders[] = {
        "/opt/quillmark",
        "/tmp/with space/\"quoted\"/back\\slash/50% $(id)/-dash/M\xC3\xBCller",
    };
    for (const char* folder : folders)
    {
        const std::vector<std::string> expected = {std::string(folder) + "/Merrow Quillmark.exe",
                                                   "showServerUI"};
        EXPECT_EQ(ServerUiArguments(folder), expected);
    }
    EXPECT_EQ(ServerUiArguments("/").front(), "//Merrow Quillmark.exe");
}
