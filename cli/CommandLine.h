#pragma once

// Runs the command line and returns the exit status.
int runCommandLine(int argc, char* argv[]);

// Says on standard error that there is no display for the window, and how to convert
// without one; returns the exit status for it.
int explainNoDisplay();
