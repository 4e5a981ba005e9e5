#pragma once

#include <QtGlobal>
#include <functional>

class QProcess;
class QString;

// The programs the program starts: how they are set up, waited for, and ended together.

// Child processes never read the program's input, write straight to its output, lead a
// process group of their own, and are asked to end (SIGTERM) when the program dies, even
// when it is killed.
void prepareProcess(QProcess& process);

// Registered from its start until it ends or goes away, so EndAllStartedProcesses finds it.
void registerStarted(QProcess* process);

// Runs the event loop until the process has ended; onPoll runs every 100 ms and whenever
// something changes in watchedFolder (when given). When onPoll answers false, the process
// and everything it started are ended. Returns as waitForEnd does.
int waitForEndWatching(QProcess& process, const std::function<bool()>& onPoll,
                       const QString& watchedFolder);

// Ends a started process and its process group: asked first, killed a moment later.
void endProcessGroup(QProcess& process);

// Runs the event loop until the process has ended; onPoll runs every 100 ms meanwhile.
// Returns the exit code (128 + the signal for a program ended by a signal).
int waitForEnd(QProcess& process, const std::function<void()>& onPoll);

// Ends every process the program started that is still running (closing the window).
void EndAllStartedProcesses();
