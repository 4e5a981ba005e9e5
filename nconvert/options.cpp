#include "options.h"

#include <cstdio>
#include <cstring>

namespace {

bool set_error(Options& options, const char* format, const char* what) {
    std::snprintf(options.error, sizeof options.error, format, what);
    return false;
}

// A whole number of dots per inch as the PCX header holds it.
bool parse_dpi(const char* text, int& dpi) {
    long value = 0;
    int digits = 0;
    for (; *text >= '0' && *text <= '9' && digits < 6; ++text, ++digits)
        value = value * 10 + (*text - '0');
    if (digits == 0 || *text != '\0' || value < 1 || value > 65535)
        return false;
    dpi = int(value);
    return true;
}

} // namespace

bool parse_options(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-h") || !std::strcmp(argv[i], "--help")) {
            options.help = true;
            return true;
        }
    }
    if (argc < 2)
        return set_error(options, "%s", "no arguments given");

    bool gray = false, mono = false, dither = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!std::strcmp(arg, "-gray") || !std::strcmp(arg, "-mono") ||
            !std::strcmp(arg, "-dither")) {
            gray |= arg[1] == 'g';
            mono |= arg[1] == 'm';
            dither |= arg[1] == 'd';
            continue;
        }
        const bool takes_value = !std::strcmp(arg, "-out") || !std::strcmp(arg, "-c") ||
                                 !std::strcmp(arg, "-dpi") || !std::strcmp(arg, "-o");
        if (takes_value) {
            if (i + 1 >= argc)
                return set_error(options, "option %s needs a value", arg);
            const char* value = argv[++i];
            if (!std::strcmp(arg, "-out")) {
                if (std::strcmp(value, "pcx") != 0)
                    return set_error(options, "unsupported output format '%s' (only pcx)", value);
            } else if (!std::strcmp(arg, "-c")) {
                if (!std::strcmp(value, "0"))
                    options.rle = false;
                else if (!std::strcmp(value, "1"))
                    options.rle = true;
                else
                    return set_error(options, "unsupported compression '%s' (0 or 1)", value);
            } else if (!std::strcmp(arg, "-dpi")) {
                if (!parse_dpi(value, options.dpi))
                    return set_error(options, "unsupported resolution '%s' (1 to 65535)", value);
            } else {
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
    options.mode = dither ? PixelMode::Dither
                   : mono ? PixelMode::Mono
                   : gray ? PixelMode::Gray
                          : PixelMode::AsInput;
    if (!options.input)
        return set_error(options, "%s", "no input file given");
    if (!options.output)
        return set_error(options, "%s", "no output file given (-o FILE)");
    return true;
}

void print_usage(bool to_stderr) {
    std::fputs("Usage: nconvert [-out pcx] [-c 0|1] [-gray|-mono|-dither] [-dpi N] -o OUTPUT.pcx "
               "INPUT\n"
               "Converts a JPEG or binary PNM (P4, P5, P6) image to PCX; the input is\n"
               "recognised by its content, whatever its name.\n"
               "  -out pcx   output format (pcx is the only one and the default)\n"
               "  -c N       0: uncompressed (default), 1: run-length encoded\n"
               "  -gray      8-bit grey (colour images by their luma)\n"
               "  -mono      black and white, 1 bit a pixel, cut at 50% grey\n"
               "  -dither    black and white, 1 bit a pixel, Floyd-Steinberg dithered\n"
               "  -dpi N     resolution recorded for an input without one (PNM; default 72)\n"
               "  -o FILE    output file, replaced if it exists\n"
               "  -h, --help show this help\n"
               "Without -gray, -mono or -dither a grey JPEG, a P5 or a P4 image gives 8-bit\n"
               "grey, any other 24-bit colour. The resolution is the JPEG's (72 dpi when it\n"
               "has none).\n",
               to_stderr ? stderr : stdout);
}
