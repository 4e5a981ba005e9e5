#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include "StartedProcesses.h"

class ProgressDisplay;

// Window show states of the launch calls (0 hidden ... 6 minimised without activation).
enum ShowState : int {
    ShowHidden = 0,
    ShowNormal = 1,
    ShowMinimised = 2,
    ShowMinimisedNoActivate = 6
};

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

// Starts a program from its argument list (never through a shell) and waits for its end,
// keeping the window responsive and animating the bar during long waits. Returns the exit
// code, or a negative number when it could not be started (-2147221451 for a missing
// program).
int ShellAndWait(const QString& program, const QStringList& arguments, int windowStyle = -1,
                 ProgressDisplay* bar = nullptr, const QString& caption = QString(),
                 int startValue = 0, int fileCount = 1);

// EndAllStartedProcesses (closing the window) is declared in StartedProcesses.h.

// ---- Details the window, the run and the tests look at -------------------------------

// What GShell last launched (after its show-state rules), so callers can check the rules
// without starting anything.
struct LaunchRecord {
    QString file;      // without surrounding double quotes
    int showState = 0; // the show state actually used
    QString workingFolder;
    QString operation;
    QString parameters;
};
const LaunchRecord& lastLaunch();

// Base added to an error number by ShellOpenAndWait and ShellAndWait.
constexpr long long kShellErrorBase = -2147221504LL;
// Error number of a shell failure that has no runtime error of its own.
constexpr int kShellDefaultErrorBase = -2147220456;

// The error state GShell sets for a failing result (0..32): number and description.
struct ShellFailure {
    int number = 0;
    QString description;
};
ShellFailure shellFailureFor(int result);

// True for a file that runs as a script of its own (".sh" here, ".bat" on Windows).
bool isScriptFile(const QString& file);

// What one 100 ms poll of ShellAndWait does to the bar: k is the poll count after this
// poll. Empty members leave the bar as it is.
struct WaitTick {
    bool setsText = false;
    QString text;
    bool setsValue = false;
    double value = 0.0;
};
WaitTick waitTickFor(int k, const QString& caption, int startValue, int fileCount);
// The bar's text once the wait is over.
QString waitEndText(const QString& caption);
