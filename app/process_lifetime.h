#pragma once

#include <cstddef>

// However the helper is ended, it ends as an ordinary run does: with status
// -1, its module's process group ended and its lock files removed. One
// implementation per OS (app/platform/<os>/process_lifetime_<os>.cpp).

// Called first of all, from a static initialiser of the executable, before
// the toolkit or anything else opens a descriptor or a signal can be
// handled: standard handles the starter left closed are opened on the null
// device (else the display connection or a lock file would take their
// numbers, and the first trace or toolkit message would be written into
// it), the signal dispositions the helper relies on are set, and every
// signal that would end the process ends it as an ordinary run does.
void PrepareProcess();

// Ends the helper at once, from any state, also from a signal handler.
[[noreturn]] void EndHelperNow();

// The helper's own end is under way: an exit from here on is its ordinary
// one. Before, an exit by a library (GTK's exit on a display lost while it
// opens it) ends the helper as EndHelperNow does. POSIX only; Windows ends
// only as the helper ends itself.
void MarkOrdinaryEnd();

// Writes one line of the helper's trace, or one message of the toolkit's
// libraries, to its error output without ever waiting: where the output is a
// pipe that nobody drains, the line is dropped. The whole line or nothing.
void WriteTraceLine(const char* line, std::size_t size);
