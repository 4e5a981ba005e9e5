// How the converter reports a fatal problem: every stage jumps back to the
// one place that cleans up, carrying a one-line message.
#pragma once

#include <csetjmp>

struct Failure {
    std::jmp_buf jump;
    char message[512];
};

// Formats the message into `failure` and jumps to its setjmp point.
[[noreturn]] void fail(Failure& failure, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
