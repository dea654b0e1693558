#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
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
    // did not report -1. One ended at the deadline answered with what it had
    // printed by then.
    bool Answered(bool printed) const { return started && !exitedWithMinusOne && printed; }
};

// Takes the program's standard output piece by piece as it arrives.
using OutputSink = std::function<void(const char* data, std::size_t size)>;

// One run of a program: started at construction, with its error output
// discarded, its standard output handed to `sink` while it is waited for.
// The program ends on its own terms, so its exit status is its own. Ended
// at its deadline, and with it its whole process group (on Windows its job),
// so nothing it started stays behind; the same happens to whatever it left
// running once it has exited, and to a run that is destroyed before its end.
class CProgramRun
{
public:
    CProgramRun(const wxString& program, const std::vector<wxString>& arguments, OutputSink sink);
    ~CProgramRun();
    CProgramRun(const CProgramRun&) = delete;
    CProgramRun& operator=(const CProgramRun&) = delete;

    // Final once the run has been waited for.
    const RunOutcome& Outcome() const;

    struct Impl;

private:
    friend void WaitForRuns(const std::vector<CProgramRun*>& runs, RunClock::time_point deadline);
    std::unique_ptr<Impl> m_impl;
};

// Waits for all of `runs` at once, reading their output as it comes, until
// each has exited; those still running at `deadline` are ended then. On
// Windows the thread's messages are dispatched meanwhile.
void WaitForRuns(const std::vector<CProgramRun*>& runs, RunClock::time_point deadline);

