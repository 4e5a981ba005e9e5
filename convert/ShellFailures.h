#pragma once

#include <QString>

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
