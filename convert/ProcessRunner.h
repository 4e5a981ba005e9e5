#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "LaunchPlan.h"

class ProgressDisplay;

// The runtime's error state as the launch calls set and read it.
struct ShellErrorState {
    int number = 0;
    QString description;
    QString source;
    bool isSet() const { return number != 0; }
    void clear() { *this = ShellErrorState(); }
};
ShellErrorState& shellErrorState();

// Starts a file "through the shell". Scripts (".sh" here, ".bat" on Windows) run as a
// process of their own with the given working folder and no arguments; other files,
// folders and web addresses go to the desktop. Returns the shell's result (above 32 is
// success); on failure sets shellErrorState() from the failure table and returns the code.
// Never raises, never shows anything.
int GShell(const QString& file, int showState, const QString& parameters,
           const QString& workingFolder, const QString& operation);

// Opens the file with "open" and waits until the process it started has ended, keeping the
// window responsive. An invalid show state becomes 6 in the caller's variable. Returns the
// exit code, or a negative number when the launch failed. A process ended by a signal
// counts as exit code 128 + the signal number, as a POSIX shell reports it.
int ShellOpenAndWait(const QString& file, int& showState, const QString& workingFolder);

// What a caller of ShellOpenAndWatch adds to a plain ShellOpenAndWait.
struct ScriptWatch {
    // Extra environment of the script, "NAME=value" each.
    QStringList environment;
    // Runs every 100 ms while the script runs (and when a file appears in watchedFolder);
    // answering false ends the script and everything it started.
    std::function<bool()> onPoll;
    QString watchedFolder;
    // When set, what the script and the programs it starts print (standard output and error
    // together) is handed here as it arrives, and on to the script output sink, instead of
    // going straight to the program's own output.
    std::function<void(const QByteArray&)> onOutput;
};

// Where the output of watched scripts goes besides their watcher: the program's standard
// error unless set; an empty sink drops it (the command line keeps it off the terminal).
using ScriptOutputSink = std::function<void(const QByteArray&)>;
void setScriptOutputSink(ScriptOutputSink sink);

// ShellOpenAndWait for a script that the caller watches while it runs.
int ShellOpenAndWatch(const QString& file, int& showState, const QString& workingFolder,
                      const ScriptWatch& watch);

namespace platform {
class StartedProcess;
}

// A script started by ShellOpenAndStart, for callers that run several at once: each is
// waited for in turn, one watch polling them all.
class StartedScript {
public:
    StartedScript(int launchResult, std::unique_ptr<platform::StartedProcess> process,
                  const ScriptWatch& watch);
    ~StartedScript();
    StartedScript(const StartedScript&) = delete;
    StartedScript& operator=(const StartedScript&) = delete;

    bool isRunning() const;
    // Once it has ended: what wait() returns.
    int exitCode() const;
    // Waits as ShellOpenAndWatch does, with `onPoll` instead of the watch's own. Returns what
    // ShellOpenAndWatch returns: the exit code, or the launch's failure.
    int wait(const std::function<bool()>& onPoll);
    // Ends the script and everything it started (at once when it has ended already).
    void end();

private:
    void takeOutput();

    int launchResult_;
    std::unique_ptr<platform::StartedProcess> process_;
    ScriptWatch watch_;
};

// ShellOpenAndWatch's launch alone: the script runs while the caller goes on.
std::unique_ptr<StartedScript> ShellOpenAndStart(const QString& file, int& showState,
                                                 const QString& workingFolder,
                                                 const ScriptWatch& watch);

// Starts a program from its argument list (never through a shell) and waits for its end,
// keeping the window responsive and animating the bar during long waits. Returns the exit
// code, or a negative number when it could not be started (-2147221451 for a missing
// program).
int ShellAndWait(const QString& program, const QStringList& arguments, int windowStyle = -1,
                 ProgressDisplay* bar = nullptr, const QString& caption = QString(),
                 int startValue = 0, int fileCount = 1);
