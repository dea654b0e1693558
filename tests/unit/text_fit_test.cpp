#include "gui/text_fit.h"

#include <gtest/gtest.h>

#include <set>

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

TEST(FittingPointSize, LargestWholePointThatFits)
{
    struct Case
    {
        const char* what;
        std::vector<TextPlace> places;
        double preferred;
        double expected;
    };
    const std::vector<Case> cases = {
        {"fits at once", {{"abcd", {40, 20}}}, 8, 8},
        {"fits exactly", {{"abcd", {32, 16}}}, 8, 8},
        {"one step down", {{"abcd", {31, 16}}}, 8, 7},
        {"height decides", {{"a\n\nb", {100, 48}}}, 9, 8},
        {"the tightest place decides", {{"abcd", {100, 100}}, {"abcdefghij", {70, 100}}}, 9, 7},
        {"a fractional start", {{"abcd", {33, 17}}}, 8.5, 8},
        {"nothing fits: the floor", {{"abcdefghij", {10, 10}}}, 9, 6},
        {"a small start that fits stays", {{"ab", {20, 20}}}, 5, 5},
        {"a small start that does not fit stays", {{"abcdefghij", {10, 10}}}, 5, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FittingPointSize(c.places, c.preferred, 6, Measure), c.expected) << c.what;
}

// Each size measured is a font load at start-up: the fit measures the
// preferred size and the size it then draws, and a smaller one only where
// the texts do not grow linearly with the size.
TEST(FittingPointSize, MeasuresThePreferredAndTheChosenSizeOnly)
{
    struct Case
    {
        const char* what;
        std::vector<TextPlace> places;
        double expected;
        std::set<double> measured;
    };
    // Wider than linear below 8 pt, as hinting makes small sizes.
    const MeasureText hinted = [](const wxString& text, double pointSize) {
        const wxSize linear = Measure(text, pointSize);
        return pointSize < 8 ? wxSize(linear.x + 6, linear.y) : linear;
    };
    const std::vector<Case> cases = {
        {"fits at once", {{"abcd", {40, 20}}}, 9, {9}},
        {"the estimate fits", {{"abcdefghij", {80, 100}}}, 8, {9, 8}},
        {"the estimate is one too large", {{"abcdefghij", {75, 100}}}, 6, {9, 7, 6}},
        {"every group member counts", {{"ab", {100, 100}}, {"abcdefghij", {80, 100}}}, 8, {9, 8}},
    };
    for (const Case& c : cases)
    {
        std::set<double> measured;
        const MeasureText counting = [&](const wxString& text, double pointSize) {
            measured.insert(pointSize);
            return hinted(text, pointSize);
        };
        EXPECT_EQ(FittingPointSize(c.places, 9, 5, counting), c.expected) << c.what;
        EXPECT_EQ(measured, c.measured) << c.what;
    }
}

// The estimate is what the fit then confirms, and costs only the preferred
// size: the sizes of every group can be asked for before any is confirmed.
TEST(EstimatedPointSize, IsTheSizeTheFitConfirmsAndMeasuresThePreferredOnly)
{
    const std::vector<std::vector<TextPlace>> groups = {
        {{"abcd", {40, 20}}},
        {{"abcdefghij", {80, 100}}},
        {{"abcdefghij", {61, 100}}},
        {{"abcdefghij", {10, 10}}},
    };
    for (const std::vector<TextPlace>& places : groups)
    {
        std::set<double> measured;
        const MeasureText counting = [&](const wxString& text, double pointSize) {
            measured.insert(pointSize);
            return Measure(text, pointSize);
        };
        const double estimate = EstimatedPointSize(places, 9, 6, counting);
        EXPECT_EQ(measured, std::set<double>{9}) << places[0].room.x;
        EXPECT_EQ(estimate, FittingPointSize(places, 9, 6, Measure)) << places[0].room.x;
        // Confirming the estimate measures the preferred size no more.
        measured.clear();
        EXPECT_EQ(ConfirmedPointSize(places, estimate, 9, 6, counting), estimate) << places[0].room.x;
        EXPECT_EQ(measured.count(9), 0u) << places[0].room.x;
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
