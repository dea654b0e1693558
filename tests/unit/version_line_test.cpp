#include "version_line.h"
#include "modules/version_line_scanner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
struct Case
{
    const char* name;   // the case's name in CTest: letters and digits, so -R needs no escaping
    const char* line;
    const char* expected;
};

// What a failure prints; CTest and gtest name each case by its name.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << '"' << c.line << "\" -> \"" << c.expected << '"';
}

class ParseVersionLineTest : public testing::TestWithParam<Case>
{
};

TEST_P(ParseVersionLineTest, GivesLastOrdinaryTokenAndMarkers)
{
    EXPECT_EQ(ParseVersionLine(wxString::FromUTF8(GetParam().line)),
              wxString::FromUTF8(GetParam().expected));
}

// The scanner the helper reads its modules with gives the same, whole and
// byte by byte.
TEST_P(ParseVersionLineTest, TheHelpersScannerGivesTheSame)
{
    const std::string line = std::string(GetParam().line) + "\n";
    CVersionLineScanner whole;
    whole.Feed(line.data(), line.size());
    EXPECT_EQ(whole.Version(), wxString::FromUTF8(GetParam().expected));
    CVersionLineScanner byByte;
    for (char c : line)
        byByte.Feed(&c, 1);
    EXPECT_EQ(byByte.Version(), wxString::FromUTF8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Lines, ParseVersionLineTest, testing::Values(
    Case{"VersionAndMarker", "tool 1.2.3 (x64)", "1.2.3 (x64)"},
    Case{"InternalStopsTheLine", "tool 1.2.3 (x64) INTERNAL extra", "1.2.3 (x64) [IB]"},
    Case{"MarkerBeforeTheVersion", "(x64) 1.2.3", "1.2.3"},
    Case{"TwoSpaces", "tool  1.2.3", "1.2.3"},
    Case{"Empty", "", ""},
    Case{"OnlySpaces", "   ", ""},
    Case{"LowerCaseInternal", "tool 1.2.3 internal", "internal"},
    Case{"MixedCaseInternal", "tool 1.2.3 Internal", "Internal"},
    Case{"TabDoesNotSplit", "tool\t1.2.3", "tool\t1.2.3"},
    Case{"OnlyInternal", "INTERNAL", " [IB]"},
    Case{"OnlyMarkers", "tool (x64) (x64)", "tool (x64) (x64)"},
    Case{"UpperCaseMarker", "tool 1.2.3 (X64)", "(X64)"},
    Case{"MarkerJoinedToInternal", "tool 1.2.3 (x64)INTERNAL", "(x64)INTERNAL"},
    Case{"LeadingAndTrailingSpaces", " leading 2.0 ", "2.0"},
    Case{"Utf8", "Quillmark \xC3\xBC 3.1 (x64)", "3.1 (x64)"},
    Case{"Ampersands", "R&D 1.0&2", "1.0&2"}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });
}
