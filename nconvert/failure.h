// How the converter reports a fatal problem: every stage jumps back to the
// one place that cleans up, carrying a one-line message.
#pragma once

#include <csetjmp>

struct Failure {
    std::jmp_buf jump;
    char message[512];
    bool writing = false; // the output file could not be written
};

// Formats the message into `failure` and jumps to its setjmp point.
[[noreturn]] void fail(Failure& failure, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// The same for a failure to write the output file.
[[noreturn]] void fail_writing(Failure& failure, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
