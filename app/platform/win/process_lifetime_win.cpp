// Windows:
// - EndHelperNow ends the process at once with -1.
// Left to the OS: a GUI program has no standard handles to repair and no
// signals; the guard's mutex is released with the process, and the
// module's job (killed when its last handle closes) ends with it.
#include "app/process_lifetime.h"

#include <windows.h>

void PrepareProcess() {}

void MarkOrdinaryEnd() {}

void EndHelperNow()
{
    // At once, not through ExitProcess: the end of a session terminates the
    // process with 0 as soon as its WM_ENDSESSION handler has returned, and
    // ExitProcess, which runs the libraries' clean-up first, can lose that race.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(-1));
    ExitProcess(static_cast<UINT>(-1));
}

void WriteTraceLine(const char*, std::size_t)
{
    // The Windows build is a release build of the toolkit, which has no tracing.
}
