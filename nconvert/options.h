// Command line of the converter:
//   nconvert [-out pcx] [-c 0|1] -o OUTPUT INPUT
#pragma once

struct Options {
    const char* input = nullptr;
    const char* output = nullptr;
    bool rle = false;     // -c 1
    bool help = false;    // -h / --help
    char error[256] = {}; // set when the command line is unusable
};

// Fills `options`; returns false (with options.error set) on a bad command line.
bool parse_options(int argc, char** argv, Options& options);

void print_usage(bool to_stderr);
