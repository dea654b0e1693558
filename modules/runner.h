#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <wx/string.h>

struct RunLimits
{
    std::chrono::milliseconds timeout;
    std::size_t lineCap;
};

// A module that hangs is killed once this has passed.
inline constexpr std::chrono::milliseconds kModuleRunTimeout{10000};
inline constexpr std::size_t kModuleLineCap = 1024;
inline constexpr RunLimits kModuleRunLimits{kModuleRunTimeout, kModuleLineCap};

struct RunOutcome
{
    bool started = false;
    int startError = 0;   // errno or GetLastError() when the start failed
    bool timedOut = false;
    // What the toolkit reports as -1: the exit status 255 on POSIX (what
    // exit(-1) gives there), the exit code 0xFFFFFFFF on Windows.
    bool exitedWithMinusOne = false;
    std::optional<std::string> firstLine;   // none when nothing was printed
    bool lineTruncated = false;
};

// Runs `program` with `arguments` and returns the first line of its standard
// output; its error output is discarded. The run ends at the latest after
// `limits.timeout`, and the program's whole process group (on Windows its job)
// is ended with it, so nothing it started stays behind.
RunOutcome RunForFirstLine(const wxString& program, const std::vector<wxString>& arguments,
                           const RunLimits& limits);
