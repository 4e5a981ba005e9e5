/*
 * Maps a failing launch result to the error number and description GShell sets for it, and adds
 * the shell error base to a runtime error number without letting the int overflow.
 */
#include "ShellFailures.h"

#include <climits>

// The error state GShell sets for each failing result of a launch.
ShellFailure shellFailureFor(int result) {
    // Results with a runtime error of their own get a fixed number: 0 and 8 share one, 5 and 26
    // share 75, and 29 and 30 share 285.
    switch (result) {
    case 0:
    case 8:
        return {7, QStringLiteral("Out of memory")};
    case 2:
        return {53, QStringLiteral("File not found")};
    case 3:
        return {76, QStringLiteral("Path not found")};
    case 5:
        return {75, QStringLiteral("Path/file access error")};
    case 26:
        return {75, QStringLiteral("A sharing violation occurred.")};
    case 28:
        return {286, QStringLiteral("The file could not be opened due to time out. Please try "
                                    "again in a moment.")};
    case 29:
        return {285, QStringLiteral("The file could not be opened because the DDE transaction "
                                    "failed. Please try again in a moment.")};
    case 30:
        return {285, QStringLiteral("The file could not be opened because the target "
                                    "application is busy. Please try again in a moment.")};
    case 32:
        return {48, QStringLiteral("The specified dynamic-link library was not found.")};
    default:
        break;
    }
    // Any other result gets the default base plus itself, e.g. 11 gives -2147220456 + 11 =
    // -2147220445; only 11, 27 and 31 get a description of their own.
    const int number = kShellDefaultErrorBase + result;
    switch (result) {
    case 11:
        return {number, QStringLiteral("The executable file is invalid or corrupt")};
    case 27:
        return {number, QStringLiteral("This file type does not have a valid file association.")};
    case 31:
        return {number, QStringLiteral("No application is associated with this file type.")};
    default:
        return {number, QStringLiteral("An error occurred occurred whilst trying to open or "
                                       "print the selected file.")};
    }
}

int withShellErrorBase(int number) {
    // The sum is taken in long long so it can be range-checked: 13 gives -2147221491, which fits,
    // while -300000 gives -2147521504, below INT_MIN, so 0.
    const long long combined = static_cast<long long>(number) + kShellErrorBase;
    return combined < INT_MIN || combined > INT_MAX ? 0 : static_cast<int>(combined);
}
