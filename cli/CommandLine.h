#pragma once

// True when the arguments ask for a conversion without a window (or for --help/--version).
bool isCommandLineConversion(int argc, char* argv[]);
// Runs it and returns the exit status.
int runCommandLine(int argc, char* argv[]);
