// Command line of the converter:
//   nconvert [-out pcx] [-c 0|1] [-gray | -mono | -dither | -colors 256|16|2]
//            [-threshold PERCENT] [-dpi X[xY]] [-dpi-out X[xY]]
//            [-rotate 90|180|270|auto|auto-landscape] [-canvas WxH] [-trim DOTS]
//            [-invert] [-packed] [-D] -o OUTPUT INPUT
#pragma once

#include <cstdint>

enum class PixelMode {
    AsInput, // 8-bit grey for a grey or black-and-white input, 24-bit colour otherwise
    Gray,    // -gray: 8-bit grey with a 256-level palette
    Mono,    // -mono: 1 bit a pixel, cut at 50% grey
    Dither,  // -dither: 1 bit a pixel, Floyd-Steinberg error diffusion
    Palette, // -colors 256 or 16: the page's own colours, or a quantised palette
};

// -rotate auto: a quarter turn for a page whose orientation is not the one wanted.
enum class RotateAuto { None, Portrait, Landscape };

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
    int out_dpi = 0;   // -dpi-out X[xY]: the resolution the header gives, once turned; 0: the input's
    int out_dpi_y = 0; // 0: as out_dpi
    int rotate = 0;    // -rotate 90, 180 or 270: clockwise
    RotateAuto rotate_auto = RotateAuto::None;
    int canvas_width = 0; // -canvas WxH: the page centred on white of that size
    int canvas_height = 0;
    int trim = -1;        // -trim DOTS: white margins cut down to DOTS; -1: not cut
    bool invert = false;  // -invert: one bit a pixel with bit 1 black (the palette says so)
    bool packed = false;  // -packed: 16 colours as one plane of 4 bits (version 5)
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
