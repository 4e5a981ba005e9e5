#pragma once

#include <QString>

// Window show states of the launch calls (0 hidden ... 6 minimised without activation).
enum ShowState : int {
    ShowHidden = 0,
    ShowNormal = 1,
    ShowMinimised = 2,
    ShowMinimisedNoActivate = 6
};

// What GShell launches once its show-state rules are applied, worked out before anything
// is started.
struct LaunchPlan {
    QString file;      // without surrounding double quotes
    int showState = 0; // the show state actually used
    QString workingFolder;
    QString operation;
    QString parameters;
};

// GShell's rules: a file text containing ".EXE" (in any case) is shown hidden; with neither
// parameters nor a working folder the file is shown normally, whatever else applies.
LaunchPlan planLaunch(const QString& fileText, int showState, const QString& parameters,
                      const QString& workingFolder, const QString& operation);

// What ShellOpenAndWait and ShellOpenAndWatch launch: the file with "open", no parameters.
LaunchPlan planOpen(const QString& fileText, int showState, const QString& workingFolder);

// True for a file that runs as a script of its own (".sh" here, ".bat" on Windows).
bool isScriptFile(const QString& file);
