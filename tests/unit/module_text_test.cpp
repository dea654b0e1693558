#include "module_line_oracle.h"
#include "modules/module_text.h"

#include <gtest/gtest.h>

TEST(DecodeModuleLine, Utf8ElseLatin1)
{
    struct Case
    {
        std::string bytes;
        wxString expected;
    };
    const Case cases[] = {
        {"Quillmark 1.2", "Quillmark 1.2"},
        {"Gr\xC3\xBC\xC3\x9F" "e", wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F" "e")},
        {"Gr\xFC\xDF" "e", wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F" "e")},
        {"\xED\xA0\x80", wxString::FromUTF8("\xC3\xAD\xC2\xA0\xC2\x80")},
        {"\xC0\xAF", wxString::FromUTF8("\xC3\x80\xC2\xAF")},
        {"ok \xE2\x82", wxString::FromUTF8("ok \xC3\xA2\xC2\x82")},
        {std::string("a\0b", 3), wxString::FromUTF8("a\xEF\xBF\xBD" "b")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeModuleLine(c.bytes), c.expected) << c.bytes;
}

// A piece cut from a UTF-8 line may end inside a sequence; the open tail is
// dropped. A piece of a line that is not UTF-8 is Latin-1 throughout.
TEST(DecodeModuleText, CutPieceDropsAnOpenSequence)
{
    EXPECT_EQ(DecodeModuleText("ok \xE2\x82", true, true), "ok ");
    EXPECT_EQ(DecodeModuleText("ok \xE2\x82", false, true), wxString::FromUTF8("ok \xC3\xA2\xC2\x82"));
}
