#pragma once

#include <cstddef>
#include <string>

#include "modules/module_text.h"

#include <wx/string.h>

// A token of the version line longer than this is shown cut, with an ellipsis.
inline constexpr std::size_t kVersionDisplayCap = 1024;

// Reads a module's output as it arrives and gives what ParseVersionLine gives
// for the whole first line decoded as a whole (LF, CR or CR LF ends it; the
// end of output too), the output read as CModuleOutputDecoder gives it (a
// leading byte-order mark honoured). ParseVersionLine and the whole-line decoding of
// tests/support/module_line_oracle.h are the oracle its tests and fuzz
// targets hold it to; the helper itself uses this scanner alone,
// keeping only what its result needs: the token being read, the last
// ordinary token and the markers after it. However long the line is, memory
// stays flat. Bytes after the first line are ignored.
class CVersionLineScanner
{
public:
    explicit CVersionLineScanner(std::size_t displayCap = kVersionDisplayCap);

    void Feed(const char* data, std::size_t size);

    bool SawOutput() const { return m_sawOutput; }
    bool LineComplete() const { return m_lineComplete; }

    // The version as far as the output has come, decoded as the whole line
    // decodes (UTF-8 when all of it is valid UTF-8, else ISO-8859-1).
    // `cutShort`: the run was ended before its line did (the budget ran
    // out), so the token being read may be shorter than the module meant:
    // it is marked as the display cap marks a cut token, with an ellipsis.
    wxString Version(bool cutShort = false) const;

private:
    struct Parse
    {
        std::string version;   // at most the cap
        bool versionCut = false;
        std::string markers;
        bool stopped = false;   // "INTERNAL" was seen

        void EndToken(const std::string& token, bool cut);
    };

    void TakeDecoded(const char* data, std::size_t size);
    void TakeLinePart(const char* data, std::size_t size);
    void EndCurrentToken();
    void TakeTokenPart(const char* data, std::size_t size);

    std::size_t m_cap;
    bool m_sawOutput = false;
    bool m_lineComplete = false;
    CModuleOutputDecoder m_decoder;
    std::string m_decoded;   // a piece of UTF-16 output as UTF-8, its room kept
    CUtf8Check m_utf8;   // of the whole first line
    Parse m_parse;
    std::string m_token;   // at most the cap
    bool m_tokenCut = false;
};
