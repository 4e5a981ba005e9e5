#pragma once

#include <QString>

// Base added to an error number by ShellOpenAndWait and ShellAndWait.
constexpr long long kShellErrorBase = -2147221504LL;
// A runtime error number as ShellOpenAndWait and ShellAndWait return it (the base added),
// or 0 when the sum does not fit.
int withShellErrorBase(int number);
// Error number of a shell failure that has no runtime error of its own.
constexpr int kShellDefaultErrorBase = -2147220456;

// The error state GShell sets for a failing result (0..32): number and description.
struct ShellFailure {
    int number = 0;
    QString description;
};
ShellFailure shellFailureFor(int result);
