/*
 * Opens the input in binary mode; when fopen fails, fails through the record with strerror's
 * reason.
 */
#include "input_file.h"

#include <cerrno>
#include <cstring>

std::FILE* open_input(const char* path, Failure& failure) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        fail(failure, "%s: cannot open: %s", path, std::strerror(errno));
    return file;
}
