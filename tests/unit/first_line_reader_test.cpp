#include "modules/first_line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::optional<std::string> Read(const std::vector<std::string>& pieces, std::size_t cap = 16)
{
    FirstLineReader reader(cap);
    for (const std::string& piece : pieces)
        reader.Feed(piece.data(), piece.size());
    return reader.FirstLine();
}
}

TEST(FirstLineReader, SplitsAtAnyLineEnd)
{
    struct Case
    {
        std::vector<std::string> pieces;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{"tool 1.2.3\n"}, "tool 1.2.3"},
        {{"tool 1.2.3\r\nsecond\n"}, "tool 1.2.3"},
        {{"tool 1.2.3\rsecond"}, "tool 1.2.3"},
        {{"to", "ol 1", ".2.3", "\nx"}, "tool 1.2.3"},
        {{"no line end"}, "no line end"},
        {{"\n"}, ""},
        {{"\r\n1.0\n"}, ""},
        {{}, std::nullopt},
        {{"", ""}, std::nullopt},
        {{std::string("a\0b\n", 4)}, std::string("a\0b", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.pieces), c.expected);
}

TEST(FirstLineReader, StopsAtTheCap)
{
    FirstLineReader reader(8);
    EXPECT_FALSE(reader.Feed("12345", 5));
    EXPECT_TRUE(reader.Feed("67890", 5));
    EXPECT_TRUE(reader.Truncated());
    EXPECT_EQ(reader.FirstLine(), "12345678");
    EXPECT_TRUE(reader.Feed("\n", 1));
    EXPECT_EQ(reader.FirstLine(), "12345678");
}

TEST(FirstLineReader, LineOfExactlyTheCapIsNotTruncated)
{
    FirstLineReader reader(4);
    EXPECT_TRUE(reader.Feed("abcd\n", 5));
    EXPECT_FALSE(reader.Truncated());
    EXPECT_EQ(reader.FirstLine(), "abcd");
}
