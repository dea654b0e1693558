#include "app/termination.h"

#include <windows.h>

// The system releases the guard's mutex with the process, and the module's
// job ends with its last handle.
void InstallTerminationHandling() {}

void EndWhenDisplayIsLost() {}

void EndHelperNow()
{
    ExitProcess(static_cast<UINT>(-1));
}
