#include "gui/text_fit.h"

#include <gtest/gtest.h>


namespace
{
// A font whose every character is as wide as its point size and whose line
// is twice as high, so rooms can be worked out by hand.
wxSize Measure(const wxString& text, double pointSize)
{
    std::size_t longest = 0, lines = 1, current = 0;
    for (wxUniChar c : text)
    {
        if (c == '\n')
            ++lines, current = 0;
        else
            longest = std::max(longest, ++current);
    }
    return wxSize(static_cast<int>(longest * pointSize), static_cast<int>(lines * pointSize * 2));
}
}

TEST(EndEllipsizedToWidth, KeepsTheLongestBeginningThatFitsWithItsEllipsis)
{
    // One pixel a character, the ellipsis included.
    const auto widthOf = [](const wxString& text) { return Measure(text, 1).x; };
    const wxString ellipsis = wxString::FromUTF8("\xE2\x80\xA6");
    struct Case
    {
        const char* text;
        int width;
        wxString expected;
    };
    const std::vector<Case> cases = {
        {"Merrow | Hamburg", 16, "Merrow | Hamburg"},
        {"Merrow | Hamburg", 30, "Merrow | Hamburg"},
        {"Merrow | Hamburg", 15, "Merrow | Hambu" + ellipsis},
        {"Merrow | Hamburg", 8, "Merrow" + ellipsis},
        {"Merrow | Hamburg", 1, ellipsis},
        {"Merrow | Hamburg", 0, ellipsis},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EndEllipsizedToWidth(c.text, c.width, widthOf), c.expected) << c.text << " in " << c.width;
}
