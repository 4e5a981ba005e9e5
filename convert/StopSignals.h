#pragma once

#include <functional>

// On Ctrl-C, a hang-up or a request to terminate (logging out, a system shutdown), the
// program ends the programs it started (Ghostscript, the converter) and removes its run
// folders before it exits itself, as closing the window does: nothing keeps running, or
// writing into TEMP, behind the user's back. The window and the command line both install
// it. Needs the application object to exist.
// `first`, when given, runs before that (the command line stops its --jobs workers there),
// `last` after it, just before the exit (the command line says what was written).
// With `brokenPipe`, a write to a reader that went away (SIGPIPE: `| head -1`) ends the
// program the same way, instead of killing it on the spot with its folders left behind.
void endStartedProcessesOnSignals(std::function<void()> first = {}, std::function<void()> last = {},
                                  bool brokenPipe = false);

// Ends the program as the signal would, through the same way (for a broken pipe found by a
// failed write: Qt ignores SIGPIPE once it has written to a program it started). Does
// nothing before endStartedProcessesOnSignals.
void stopAsOnSignal(int signal);
