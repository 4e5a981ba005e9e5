#pragma once

// What the arguments ask the program to start as.
enum class StartMode {
    Window,      // no option of the command line's, and a display to show it on
    CommandLine, // an option of ours (--convert, --help, ...) or one nobody knows
    NoDisplay,   // the window was asked for, but there is no display
};
StartMode startModeFor(int argc, char* argv[]);

// Runs the command line and returns the exit status.
int runCommandLine(int argc, char* argv[]);

// Says on standard error that there is no display for the window, and how to convert
// without one; returns the exit status for it.
int explainNoDisplay();
