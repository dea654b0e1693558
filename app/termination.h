#pragma once

// However the helper is ended, it ends as an ordinary run does: with status
// -1, its module's process group ended and its lock file removed.

// Called before the toolkit starts. Resets the signal dispositions the helper
// relies on, whatever its starter left, and makes SIGTERM, SIGHUP and SIGINT
// end it; SIGHUP and SIGINT stay ignored where the starter ignored them (nohup,
// a background job). Nothing to do on Windows.
void InstallTerminationHandling();

// Called once the toolkit is up: a lost connection to the display ends the
// helper the same way. Nothing to do on Windows.
void EndWhenDisplayIsLost();

// Ends the helper at once, from any state, also from a signal handler.
[[noreturn]] void EndHelperNow();
