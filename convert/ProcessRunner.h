#pragma once

#include <QString>
#include <QStringList>

class ProgressDisplay;

// Window show states of the launch calls (0 hidden ... 6 minimised without activation).
enum ShowState : int { ShowHidden = 0, ShowNormal = 1, ShowMinimised = 2, ShowMinimisedNoActivate = 6 };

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
// exit code, or a negative number when the launch failed.
int ShellOpenAndWait(const QString& file, int& showState, const QString& workingFolder);

// Starts a program from its argument list (never through a shell) and waits for its end,
// keeping the window responsive and animating the bar during long waits. Returns the exit
// code, or a negative number when it could not be started (-2147221451 for a missing
// program).
int ShellAndWait(const QString& program, const QStringList& arguments, int windowStyle = -1,
                 ProgressDisplay* bar = nullptr, const QString& caption = QString(),
                 int startValue = 0, int fileCount = 1);

// Ends every process the program started that is still running (closing the window).
void EndAllStartedProcesses();
