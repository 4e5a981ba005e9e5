#pragma once

#include <functional>

// On Ctrl-C, a hang-up or a request to terminate, the command line ends the programs it
// started (Ghostscript, the converter) before it exits itself: nothing keeps running, or
// writing into TEMP, behind the user's back. Needs the application object to exist.
// `first`, when given, runs before that (a --jobs run stops its workers there).
void endStartedProcessesOnSignals(std::function<void()> first = {});
