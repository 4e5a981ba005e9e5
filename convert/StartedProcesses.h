#pragma once

#include <QtGlobal>
#include <functional>

class QProcess;

// The programs the program starts: how they are set up, waited for, and ended together.

// Child processes never read the program's input, write straight to its output, and lead
// a process group of their own.
void prepareProcess(QProcess& process);

// Registered from its start until it ends or goes away, so EndAllStartedProcesses finds it.
void registerStarted(QProcess* process);

// Runs the event loop until the process has ended; onPoll runs every 100 ms meanwhile.
// Returns the exit code (128 + the signal for a program ended by a signal).
int waitForEnd(QProcess& process, const std::function<void()>& onPoll);
