#include "modules/version_line.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
struct Case
{
    const char* line;
    const char* expected;
};

// CTest names each case by this.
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

INSTANTIATE_TEST_SUITE_P(Lines, ParseVersionLineTest, testing::Values(
    Case{"tool 1.2.3 (x64)", "1.2.3 (x64)"},
    Case{"tool 1.2.3 (x64) INTERNAL extra", "1.2.3 (x64) [IB]"},
    Case{"(x64) 1.2.3", "1.2.3"},
    Case{"tool  1.2.3", "1.2.3"},
    Case{"", ""},
    Case{"   ", ""},
    Case{"tool 1.2.3 internal", "internal"},
    Case{"tool 1.2.3 Internal", "Internal"},
    Case{"tool\t1.2.3", "tool\t1.2.3"},
    Case{"INTERNAL", " [IB]"},
    Case{"tool (x64) (x64)", "tool (x64) (x64)"},
    Case{"tool 1.2.3 (X64)", "(X64)"},
    Case{"tool 1.2.3 (x64)INTERNAL", "(x64)INTERNAL"},
    Case{" leading 2.0 ", "2.0"},
    Case{"Quillmark \xC3\xBC 3.1 (x64)", "3.1 (x64)"},
    Case{"R&D 1.0&2", "1.0&2"}));
}
