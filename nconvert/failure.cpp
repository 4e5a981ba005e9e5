/*
 * Formats a printf-style message into the failure record, cut to fit its buffer, then longjmps to
 * its setjmp point; fail_writing first marks the failure as one of writing the output.
 */
#include "failure.h"

#include <cstdarg>
#include <cstdio>

void fail(Failure& failure, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(failure.message, sizeof failure.message, format, args);
    va_end(args);
    std::longjmp(failure.jump, 1);
}

void fail_writing(Failure& failure, const char* format, ...) {
    failure.writing = true;
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(failure.message, sizeof failure.message, format, args);
    va_end(args);
    std::longjmp(failure.jump, 1);
}
