#include "app/termination.h"

#include <windows.h>

// The system releases the guard's mutex with the process, and the module's
// job ends with its last handle.
void InstallTerminationHandling() {}

void EndWhenDisplayIsLost() {}

void EndHelperNow()
{
    // At once, not through ExitProcess: the end of a session terminates the
    // process with 0 as soon as its WM_ENDSESSION handler has returned, and
    // ExitProcess, which runs the libraries' clean-up first, can lose that race.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(-1));
    ExitProcess(static_cast<UINT>(-1));
}
