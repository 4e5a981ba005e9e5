/*
 * Parses the command line into Options. A first pass lets -h or --help win over every other
 * argument. A second pass reads flags, valued options and the single input path from left to
 * right. The checks after it settle the pixel mode from -gray, -mono, -dither and -colors, and
 * refuse combinations that contradict each other. Every refusal writes a one-line reason into
 * options.error and returns false; print_usage writes the help text to stdout or stderr.
 */
#include "options.h"

#include <cstdio>
#include <cstring>

namespace {

// Formats `what` into options.error with a one-argument format, cut to the buffer, and returns
// false so a caller can return its result directly.
bool set_error(Options& options, const char* format, const char* what) {
    std::snprintf(options.error, sizeof options.error, format, what);
    return false;
}

// A whole number from `least` to `most` written with digits only, or -1.
int whole_number(const char* text, int least, int most) {
    // `value` never exceeds most*10+9 because it is checked after every digit; with most 65535
    // that is at most 655359.
    long value = 0;
    // An empty string gives -1, not 0.
    if (!*text)
        return -1;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return -1;
        value = value * 10 + (*c - '0');
        // Stops as soon as the number passes `most`, so a long run of digits cannot overflow;
        // "70000" with most 65535 fails at its fifth digit.
        if (value > most)
            return -1;
    }
    // Leading zeros pass, so "007" with least 1 gives 7, while "0" with least 1 gives -1.
    return value < least ? -1 : int(value);
}

// "X" or "XxY", each from 1 to 65535, into x and y.
bool read_pair(const char* text, int& x_value, int& y_value) {
    // Each part goes into a zeroed 8-byte buffer, so a part of 8 or more characters is refused
    // before any copy, and the zeros supply the terminator; 65535 needs only 5.
    char x[8] = {}, y[8] = {};
    // Only the first 'x' splits; a second one stays in the Y part, which then fails as a
    // non-digit.
    const char* cross = std::strchr(text, 'x');
    const size_t x_length = cross ? size_t(cross - text) : std::strlen(text);
    // Without an 'x' the one number is parsed twice, so "300" sets both values to 300.
    const char* y_text = cross ? cross + 1 : text;
    if (x_length >= sizeof x || std::strlen(y_text) >= sizeof y)
        return false;
    std::memcpy(x, text, x_length);
    std::memcpy(y, y_text, std::strlen(y_text));
    x_value = whole_number(x, 1, 65535);
    y_value = whole_number(y, 1, 65535);
    // whole_number gives -1 for any bad part and the least value is 1, so one positive check
    // covers both; on failure the outputs have already been written.
    return x_value > 0 && y_value > 0;
}

bool read_dpi(const char* text, Options& options) {
    return read_pair(text, options.dpi, options.dpi_y);
}

// Turns hexadecimal digits into the bytes they stand for, in place (the bytes take half the
// room). False for an odd count, a non-digit or a zero byte, which no file name holds.
bool decode_hex_in_place(char* text) {
    // Maps a digit or a hex letter of either case to 0..15, and anything else to -1.
    const auto digit = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    const size_t length = std::strlen(text);
    // An empty or odd-length text is refused, so every pair is complete.
    if (length == 0 || length % 2 != 0)
        return false;
    for (size_t i = 0; i < length; i += 2) {
        const int high = digit(text[i]), low = digit(text[i + 1]);
        // (high | low) is zero only for the pair "00", the zero byte that would end the name
        // early.
        if (high < 0 || low < 0 || (high | low) == 0)
            return false;
        // The write at i/2 never overtakes the read at i, so decoding in place works; "4142"
        // becomes "AB".
        text[i / 2] = char(high * 16 + low);
    }
    // The terminator lands at half the length, inside the original text.
    text[length / 2] = '\0';
    return true;
}

} // namespace

// Options are read left to right, so a later -c, -colors, -dpi, -o or -ohex replaces an earlier
// one.
bool parse_options(int argc, char** argv, Options& options) {
    // Help is looked for first, so "-h" placed after a bad option still shows help and returns
    // true.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-h") || !std::strcmp(argv[i], "--help")) {
            options.help = true;
            return true;
        }
    }
    // argc < 2 means nothing follows the program name.
    if (argc < 2)
        return set_error(options, "%s", "no arguments given");

    // The three modes are gathered as flags and resolved only after the loop, so their order on
    // the line does not matter.
    bool gray = false, mono = false, dither = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!std::strcmp(arg, "-gray") || !std::strcmp(arg, "-mono") ||
            !std::strcmp(arg, "-dither")) {
            // arg[1] tells the three apart: 'g', 'm' or 'd'.
            gray |= arg[1] == 'g';
            mono |= arg[1] == 'm';
            dither |= arg[1] == 'd';
            continue;
        }
        if (!std::strcmp(arg, "-D")) {
            options.delete_input = true;
            continue;
        }
        if (!std::strcmp(arg, "-invert") || !std::strcmp(arg, "-packed")) {
            (arg[1] == 'i' ? options.invert : options.packed) = true;
            continue;
        }
        // Each of these takes the next argument as its value, even one that starts with '-'.
        const bool takes_value = !std::strcmp(arg, "-out") || !std::strcmp(arg, "-c") ||
                                 !std::strcmp(arg, "-o") || !std::strcmp(arg, "-ohex") ||
                                 !std::strcmp(arg, "-colors") || !std::strcmp(arg, "-threshold") ||
                                 !std::strcmp(arg, "-dpi") || !std::strcmp(arg, "-dpi-out") ||
                                 !std::strcmp(arg, "-rotate") || !std::strcmp(arg, "-canvas") ||
                                 !std::strcmp(arg, "-trim");
        if (takes_value) {
            // A valued option at the end of the line has nothing left to read.
            if (i + 1 >= argc)
                return set_error(options, "option %s needs a value", arg);
            char* value = argv[++i];
            if (!std::strcmp(arg, "-out")) {
                // -out accepts only pcx and records nothing.
                if (std::strcmp(value, "pcx") != 0)
                    return set_error(options, "unsupported output format '%s' (only pcx)", value);
            } else if (!std::strcmp(arg, "-c")) {
                // Only exactly "0" or "1" is accepted; "01" is refused.
                if (!std::strcmp(value, "0"))
                    options.rle = false;
                else if (!std::strcmp(value, "1"))
                    options.rle = true;
                else
                    return set_error(options, "unsupported compression '%s' (0 or 1)", value);
            } else if (!std::strcmp(arg, "-colors")) {
                // whole_number limits the value to 2..256 (otherwise -1), and the check then keeps
                // only 2, 16 and 256.
                options.colors = whole_number(value, 2, 256);
                if (options.colors != 2 && options.colors != 16 && options.colors != 256)
                    return set_error(options, "unsupported number of colours '%s' (256, 16 or 2)",
                                     value);
            } else if (!std::strcmp(arg, "-threshold")) {
                // A threshold of 0 is accepted; only the -1 from whole_number marks a bad value.
                options.threshold = whole_number(value, 0, 100);
                if (options.threshold < 0)
                    return set_error(options, "threshold '%s' is not a percentage from 0 to 100",
                                     value);
            } else if (!std::strcmp(arg, "-dpi")) {
                if (!read_dpi(value, options))
                    return set_error(options, "resolution '%s' is not X or XxY (1 to 65535)",
                                     value);
            } else if (!std::strcmp(arg, "-dpi-out")) {
                if (!read_pair(value, options.out_dpi, options.out_dpi_y))
                    return set_error(options, "resolution '%s' is not X or XxY (1 to 65535)",
                                     value);
            } else if (!std::strcmp(arg, "-canvas")) {
                // The 'x' is required here, because read_pair alone would take "800" as 800x800.
                if (!std::strchr(value, 'x') ||
                    !read_pair(value, options.canvas_width, options.canvas_height))
                    return set_error(options, "size '%s' is not WxH (1 to 65535)", value);
            } else if (!std::strcmp(arg, "-trim")) {
                // 0 is accepted; -1 marks a malformed value or one above 65535.
                options.trim = whole_number(value, 0, 65535);
                if (options.trim < 0)
                    return set_error(options, "margin '%s' is not a number of dots", value);
            } else if (!std::strcmp(arg, "-rotate")) {
                // The two auto words set rotate_auto and force rotate to 0. Any other value leaves
                // rotate_auto at None and must be 90, 180 or 270, otherwise rotate becomes -1 and
                // the value is refused.
                options.rotate_auto = !std::strcmp(value, "auto") ? RotateAuto::Portrait
                                      : !std::strcmp(value, "auto-landscape")
                                          ? RotateAuto::Landscape
                                          : RotateAuto::None;
                options.rotate = options.rotate_auto != RotateAuto::None ? 0
                                 : !std::strcmp(value, "90")            ? 90
                                 : !std::strcmp(value, "180")           ? 180
                                 : !std::strcmp(value, "270")           ? 270
                                                                        : -1;
                if (options.rotate < 0)
                    return set_error(options,
                                     "turn '%s' is not 90, 180, 270, auto or auto-landscape",
                                     value);
            } else if (!std::strcmp(arg, "-ohex")) {
                // The value is decoded in argv's own storage, so options.output points into argv.
                if (!decode_hex_in_place(value))
                    return set_error(options, "%s",
                                     "option -ohex needs a file name as hexadecimal bytes");
                options.output = value;
            } else {
                // Only -o is left in this branch; an empty name is refused.
                if (!*value)
                    return set_error(options, "%s", "option -o needs a file name");
                options.output = value;
            }
        } else if (arg[0] == '-' && arg[1] != '\0') {
            return set_error(options, "unknown option %s", arg);
        } else if (options.input) {
            return set_error(options, "unexpected extra argument '%s'", arg);
        } else {
            options.input = arg;
        }
    }
    // -mono -dither asks for dithering; grey and black and white contradict.
    if (gray && (mono || dither))
        return set_error(options, "%s", "options -gray and -mono/-dither exclude each other");
    // -colors 2 is -mono (or -dither); with more colours -dither dithers onto the palette.
    if (options.colors == 2)
        mono = true;
    // -dither is left out here: with 16 or 256 colours it is kept in options.dither while the mode
    // becomes Palette.
    if (options.colors > 2 && (gray || mono))
        return set_error(options, "%s", "option -colors excludes -gray and -mono");
    options.dither = dither;
    // Palette comes first when colors is above 2, then Dither over Mono, so -mono -dither dithers;
    // then Mono, which -colors 2 also sets; then Gray.
    options.mode = options.colors > 2 ? PixelMode::Palette
                   : dither           ? PixelMode::Dither
                   : mono             ? PixelMode::Mono
                   : gray             ? PixelMode::Gray
                                      : PixelMode::AsInput;
    // The check uses the resolved mode, so -invert works with -colors 2 as well as with -mono or
    // -dither.
    if (options.invert && options.mode != PixelMode::Mono && options.mode != PixelMode::Dither)
        return set_error(options, "%s", "option -invert needs -mono or -dither");
    if (options.packed && options.colors != 16)
        return set_error(options, "%s", "option -packed needs -colors 16");
    // Missing input and output are checked last, so a contradiction between options is reported
    // before them.
    if (!options.input)
        return set_error(options, "%s", "no input file given");
    if (!options.output)
        return set_error(options, "%s", "no output file given (-o FILE)");
    return true;
}

// to_stderr picks the stream; the whole text is one literal written by a single fputs.
void print_usage(bool to_stderr) {
    std::fputs("Usage: nconvert [-out pcx] [-c 0|1] [-gray|-mono|-dither|-colors N]\n"
               "                [-threshold PERCENT] [-dpi X[xY]] [-dpi-out X[xY]]\n"
               "                [-rotate 90|180|270|auto|auto-landscape] [-canvas WxH]\n"
               "                [-trim DOTS] [-invert] [-packed] [-D] -o OUTPUT.pcx INPUT\n"
               "Converts a JPEG, binary PNM (P4, P5, P6) or PCX (24-bit, 8-bit with a\n"
               "palette, 1-bit) image to PCX; the input is recognised by its content,\n"
               "whatever its name.\n"
               "  -out pcx   output format (pcx is the only one and the default)\n"
               "  -c N       0: uncompressed (default), 1: run-length encoded\n"
               "  -gray      8-bit grey (colour images by their luma)\n"
               "  -mono      black and white, 1 bit a pixel, cut at 50% grey\n"
               "  -dither    black and white, 1 bit a pixel, Floyd-Steinberg dithered;\n"
               "             with -colors: dithered onto the palette\n"
               "  -colors N  256: 8 bits a pixel with a 256-colour palette at the end;\n"
               "             16: 4 planes of 1 bit with the palette in the header;\n"
               "             2: as -mono. An image with at most N colours keeps exactly them\n"
               "  -threshold PERCENT  -mono's cut: white above PERCENT of white (default 50)\n"
               "  -dpi X[xY] resolution recorded for an input without one (PNM, PCX without\n"
               "             one; default 72),\n"
               "             XxY: X across, Y down\n"
               "  -dpi-out X[xY] the resolution the header gives (after a turn)\n"
               "  -rotate N  turn clockwise by 90, 180 or 270 degrees; auto: a landscape\n"
               "             page a quarter to portrait (auto-landscape: the other way)\n"
               "  -canvas WxH  centre the (turned) page on white of W x H pixels\n"
               "  -trim DOTS cut the white margins, keeping DOTS of white around the rest\n"
               "  -invert    with -mono or -dither: bit 1 is black, as the palette says\n"
               "  -packed    with -colors 16: one plane of 4 bits (version 5), not four\n"
               "             planes of one bit\n"
               "  -o FILE    output file, replaced if it exists\n"
               "  -ohex HEX  the same, the file name's bytes in hexadecimal (for names that\n"
               "             are not valid text)\n"
               "  -D         delete the input once the output is complete (an input that\n"
               "             already is the output byte for byte becomes it, uncopied)\n"
               "  -h, --help show this help\n"
               "Without -gray, -mono or -dither a grey JPEG, a P5 or a P4 image gives 8-bit\n"
               "grey, any other 24-bit colour. The resolution is the JPEG's (72 dpi when it\n"
               "has none).\n",
               to_stderr ? stderr : stdout);
}
