// Command line of the converter:
//   nconvert [-out pcx] [-c 0|1] [-gray | -mono | -dither | -colors 256|16|2]
//            [-threshold PERCENT] [-dpi X[xY]] [-D] -o OUTPUT INPUT
#pragma once

#include <cstdint>

enum class PixelMode {
    AsInput, // 8-bit grey for a grey or black-and-white input, 24-bit colour otherwise
    Gray,    // -gray: 8-bit grey with a 256-level palette
    Mono,    // -mono: 1 bit a pixel, cut at 50% grey
    Dither,  // -dither: 1 bit a pixel, Floyd-Steinberg error diffusion
    Palette, // -colors 256 or 16: the page's own colours, or a quantised palette
};

struct Options {
    const char* input = nullptr;
    const char* output = nullptr;
    bool rle = false; // -c 1
    // -dpi X[xY]: the resolution of an input that records none (PNM); 0: 72.
    int dpi = 0;
    int dpi_y = 0; // 0: as dpi
    PixelMode mode = PixelMode::AsInput;
    int colors = 0;            // -colors: 256 or 16 for PixelMode::Palette
    bool dither = false;       // -dither with -colors: Floyd-Steinberg onto the palette
    int threshold = 50;        // -threshold: -mono's cut, percent of white
    bool delete_input = false; // -D: the input is deleted once the output is complete
    bool help = false;         // -h / --help
    char error[256] = {};      // set when the command line is unusable

    // Limits no command line changes. Decoding that would need more memory
    // is refused before it starts.
    uint64_t memory_budget = uint64_t(1) << 30;
    uint64_t max_pixels = 0; // 0: no limit (the fuzzing harness sets one)
};

// Fills `options`; returns false (with options.error set) on a bad command line.
bool parse_options(int argc, char** argv, Options& options);

void print_usage(bool to_stderr);
