#include "modules/module_text.h"

#include <gtest/gtest.h>

TEST(DecodeModuleLine, Utf8ElseLatin1)
{
    struct Case
    {
        std::string bytes;
        bool truncated;
        wxString expected;
    };
    const Case cases[] = {
        {"Quillmark 1.2", false, "Quillmark 1.2"},
        {"Gr\xC3\xBC\xC3\x9F" "e", false, wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F" "e")},
        {"Gr\xFC\xDF" "e", false, wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F" "e")},
        {"\xED\xA0\x80", false, wxString::FromUTF8("\xC3\xAD\xC2\xA0\xC2\x80")},
        {"\xC0\xAF", false, wxString::FromUTF8("\xC3\x80\xC2\xAF")},
        {"ok \xE2\x82", true, "ok "},
        {"ok \xE2\x82", false, wxString::FromUTF8("ok \xC3\xA2\xC2\x82")},
        {std::string("a\0b", 3), false, wxString::FromUTF8("a\xEF\xBF\xBD" "b")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeModuleLine(c.bytes, c.truncated), c.expected) << c.bytes;
}
