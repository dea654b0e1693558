#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

#include <wx/string.h>

using RunClock = std::chrono::steady_clock;

struct RunOutcome
{
    bool started = false;
    int startError = 0;   // errno or GetLastError() when the start failed
    bool timedOut = false;   // still running at the deadline, and ended then
    // What the toolkit reports as -1: the exit status 255 on POSIX (what
    // exit(-1) gives there), the exit code 0xFFFFFFFF on Windows.
    bool exitedWithMinusOne = false;

    // Whether the program gave an answer: it started, printed something and
    // did not report -1; one that was ended at the deadline answered only if
    // its first line was complete by then.
    bool Answered(bool printed, bool firstLineComplete) const
    {
        return started && !exitedWithMinusOne && printed && (!timedOut || firstLineComplete);
    }
};

// Takes the program's standard output piece by piece as it arrives.
using OutputSink = std::function<void(const char* data, std::size_t size)>;

// Runs `program` with `arguments` and hands all of its standard output to
// `sink` until it exits; its error output is discarded. The program ends on
// its own terms, so its exit status is its own. At `deadline` it is ended,
// and with it its whole process group (on Windows its job), so nothing it
// started stays behind; the same happens to whatever it left running once it
// has exited.
RunOutcome RunProgram(const wxString& program, const std::vector<wxString>& arguments,
                      RunClock::time_point deadline, const OutputSink& sink);
