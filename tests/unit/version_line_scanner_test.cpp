/*
 * Checks that CVersionLineScanner finds the version in the first line a module prints, however the
 * bytes are divided. Scan feeds the pieces in order to a new scanner and returns it, so a test can
 * ask for its version and state. Most expected versions are written out; one test takes them from
 * ParseVersionLine, which works on the whole decoded line. The later tests build UTF-16 output
 * with Utf16 and divide it with BytesOneByOne.
 */
#include "modules/version_line_scanner.h"

#include "module_line_oracle.h"
#include "modules/module_text.h"
#include "version_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
CVersionLineScanner Scan(const std::vector<std::string>& pieces, std::size_t cap = kVersionDisplayCap)
{
    CVersionLineScanner scanner(cap);
    // Each piece goes in by pointer and length, so empty pieces and zero bytes reach the scanner
    // unchanged.
    for (const std::string& piece : pieces)
        scanner.Feed(piece.data(), piece.size());
    return scanner;
}

const wxString kEllipsis = wxString::FromUTF8("\xE2\x80\xA6");
}

// The version of what the module printed is that of its first line alone,
// however the output arrives.
TEST(VersionLineScanner, TakesTheFirstLineAtAnyLineEnd)
{
    struct Case
    {
        std::vector<std::string> pieces;
        bool sawOutput;
        bool complete;
        wxString expected;
    };
    // An empty first line is still the first: "\r\n1.0\n" gives no version, although 1.0 follows.
    // Output and version are separate matters, as "\n" counts as output but two empty pieces do
    // not. The explicit length of 4 keeps the zero byte in the string, and that byte is shown as
    // U+FFFD.
    const std::vector<Case> cases = {
        {{"tool 1.2.3\n"}, true, true, "1.2.3"},
        {{"tool 1.2.3\r\nsecond\n"}, true, true, "1.2.3"},
        {{"tool 1.2.3\rsecond"}, true, true, "1.2.3"},
        {{"to", "ol 1", ".2.3", " (x", "64)", "\nx"}, true, true, "1.2.3 (x64)"},
        {{"tool 1.2 INTE", "RNAL more\n"}, true, true, "1.2 [IB]"},
        {{"no line end"}, true, false, "end"},
        {{"\n"}, true, true, ""},
        {{"\r\n1.0\n"}, true, true, ""},
        {{}, false, false, ""},
        {{"", ""}, false, false, ""},
        {{std::string("a\0b\n", 4)}, true, true, wxString::FromUTF8("a\xEF\xBF\xBD" "b")},
    };
    for (const Case& c : cases)
    {
        const CVersionLineScanner scanner = Scan(c.pieces);
        EXPECT_EQ(scanner.SawOutput(), c.sawOutput) << c.expected;
        EXPECT_EQ(scanner.LineComplete(), c.complete) << c.expected;
        EXPECT_EQ(scanner.Version(), c.expected);
    }
}

// The whole line decides the decoding, as it does for the line read whole.
TEST(VersionLineScanner, DecodesAsTheWholeLineDecodes)
{
    // The byte FF never occurs in UTF-8, so it turns the whole line into Latin-1, including the
    // valid pairs C3 BC around it. The last pair therefore shows as two characters.
    const std::string latin1Later = "tool 1.2\xC3\xBC x \xFF 2.0\xC3\xBC\n";
    // Both cuts fall inside a C3 BC pair, so a half sequence has to be carried from one piece to
    // the next.
    const std::string split[] = {"tool 1.2\xC3", "\xBC x \xFF 2.0\xC3", "\xBC\n"};
    for (const std::vector<std::string>& pieces :
         {std::vector<std::string>{latin1Later}, std::vector<std::string>(std::begin(split), std::end(split))})
        EXPECT_EQ(Scan(pieces).Version(), wxString::FromUTF8("2.0\xC3\x83\xC2\xBC"));
    EXPECT_EQ(Scan({"tool 2.0\xC3", "\xBC\n"}).Version(), wxString::FromUTF8("2.0\xC3\xBC"));
    // A sequence left open at the line's end makes the line invalid.
    EXPECT_EQ(Scan({"tool 2.0\xC3\n"}).Version(), wxString::FromUTF8("2.0\xC3\x83"));
}

TEST(VersionLineScanner, ALongLineKeepsItsVersion)
{
    const std::string line = std::string(1100, 'x') + " 1.2.3 (x64)\n";
    EXPECT_EQ(Scan({line}).Version(), "1.2.3 (x64)");
    std::vector<std::string> pieces;
    // The line has 1113 bytes, which makes 159 pieces of 7. The last two are "x 1.2.3" and "
    // (x64)\n", so the version and its marker arrive separately.
    for (std::size_t at = 0; at < line.size(); at += 7)
        pieces.push_back(line.substr(at, 7));
    EXPECT_EQ(Scan(pieces).Version(), "1.2.3 (x64)");
}

TEST(VersionLineScanner, ATokenLongerThanTheCapIsShownCut)
{
    EXPECT_EQ(Scan({"tool ", std::string(40, 'v'), "\n"}, 16).Version(),
              wxString(16, 'v') + kEllipsis);
    // The marker is a token of its own and follows the ellipsis uncut.
    EXPECT_EQ(Scan({"tool ", std::string(40, 'v'), " (x64)\n"}, 16).Version(),
              wxString(16, 'v') + kEllipsis + " (x64)");
    // Exactly the cap is not cut.
    EXPECT_EQ(Scan({"tool ", std::string(16, 'v'), "\n"}, 16).Version(), wxString(16, 'v'));
    // A cut inside a character drops the character.
    std::string umlauts;
    for (int i = 0; i < 20; ++i)
        umlauts += "\xC3\xBC";
    wxString shown;
    for (int i = 0; i < 8; ++i)
        shown += wxString::FromUTF8("\xC3\xBC");
    // The cap counts bytes: x takes one and seven umlauts take 14, which leaves one byte for half
    // of the eighth.
    EXPECT_EQ(Scan({"x" + umlauts + "\n"}, 16).Version(), wxString::FromUTF8("x") + wxString(shown.Left(7)) + kEllipsis);
    // A cut token is an ordinary one, and a later token still replaces it.
    EXPECT_EQ(Scan({std::string(40, 'v') + " 3.1\n"}, 16).Version(), "3.1");
}

TEST(VersionLineScanner, AgreesWithTheWholeLineParser)
{
    const std::string lines[] = {
        "tool 1.2.3 (x64)",  "tool 1.2.3 (x64) INTERNAL extra", "(x64) 1.2.3", "tool  1.2.3",
        "",                  "internal 1.0",                    "(x64) (x64)", "a\tb 1.0\t2",
        " leading 4.0 ",     "INTERNAL",                        "x INTERNAL (x64)",
    };
    // The parser gets the line without its line feed. Tabs do not divide tokens, so "a\tb 1.0\t2"
    // gives "1.0\t2" in both.
    for (const std::string& line : lines)
        EXPECT_EQ(Scan({line + "\n"}).Version(), ParseVersionLine(DecodeModuleLine(line))) << line;
}

namespace
{
// Puts the byte-order mark first and then writes the units one by one without pairing surrogates,
// so a lone surrogate can be written too.
std::string Utf16(const std::u16string& text, bool littleEndian)
{
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : text)
    {
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        // The braces build a string of exactly two characters, so the zero high byte of an ASCII
        // letter is kept.
        bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

std::vector<std::string> BytesOneByOne(const std::string& bytes)
{
    std::vector<std::string> pieces;
    for (char c : bytes)
        pieces.emplace_back(1, c);
    return pieces;
}
}

// Windows writers often begin with a byte-order mark: the line is read as the
// mark says, whole or byte by byte; without a mark the bytes are read as
// they always were.
TEST(VersionLineScanner, ReadsTheOutputAsItsByteOrderMarkSays)
{
    const std::u16string line = u"Merrow Quillmark Server 14.2.0.1187 (x64)\r\nnext";
    struct Case
    {
        const char* what;
        std::string output;
        wxString version;
    };
    // A surrogate without its partner becomes U+FFFD, also when the output ends after it, while
    // half a unit at the end is dropped. EF BB without the third byte is no mark, so both bytes
    // must still come out as Latin-1 letters.
    const Case cases[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF" "Quillmark 14.2.0.1187 (x64)\n", "14.2.0.1187 (x64)"},
        {"UTF-8 with its mark, the version alone", "\xEF\xBB\xBF" "14.2.0.1187\n", "14.2.0.1187"},
        {"UTF-16 little-endian", Utf16(line, true), "14.2.0.1187 (x64)"},
        {"UTF-16 big-endian", Utf16(line, false), "14.2.0.1187 (x64)"},
        {"UTF-16 with a character outside the basic plane", Utf16(u"tool 1.0\U0001F600\n", true),
         wxString::FromUTF8("1.0\xF0\x9F\x98\x80")},
        {"UTF-16 with a lone surrogate", Utf16(u"tool 1.0\xD800 2\n", true), "2"},
        {"UTF-16 with a lone surrogate in the version", Utf16(u"tool 1.0\xDC00\n", true),
         wxString::FromUTF8("1.0\xEF\xBF\xBD")},
        {"UTF-16 ended inside a unit", Utf16(u"tool 3.1", true) + "\x20", "3.1"},
        {"UTF-16 ended after a high surrogate", Utf16(u"tool 3.1\xD83D", true),
         wxString::FromUTF8("3.1\xEF\xBF\xBD")},
        {"no mark: Latin-1 that begins like one", "\xEF\xBB x 2.0\n", "2.0"},
        {"no mark: a lone FF is a Latin-1 letter", "tool \xFF" "1\n", wxString::FromUTF8("\xC3\xBF" "1")},
        {"a mark later in the line is no mark", "tool \xEF\xBB\xBF" "1.0\n", wxString::FromUTF8("\xEF\xBB\xBF" "1.0")},
        {"a mark alone", "\xEF\xBB\xBF", ""},
        {"the first bytes of a mark alone", "\xEF\xBB", wxString::FromUTF8("\xC3\xAF\xC2\xBB")},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Scan({c.output}).Version(), c.version) << c.what;
        EXPECT_EQ(Scan(BytesOneByOne(c.output)).Version(), c.version) << c.what << ", byte by byte";
        // Even a mark with nothing after it counts as output.
        EXPECT_TRUE(Scan({c.output}).SawOutput()) << c.what;
    }
    // In UTF-16 the line end is a two-byte unit, and it must be recognised as such for the line to
    // count as complete.
    EXPECT_TRUE(Scan({Utf16(line, true)}).LineComplete());
    EXPECT_FALSE(Scan({Utf16(u"tool 3.1", false)}).LineComplete());
}
