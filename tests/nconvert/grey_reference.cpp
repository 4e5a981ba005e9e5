// What the grey and black-and-white modes should give, computed here on their own (nothing
// is shared with the converter they check).
//
// Usage:
//   grey_reference luma WIDTH HEIGHT RGB.raw GREY.raw MAX_DIFF
//       GREY.raw (the converter's -gray pixels) against the luma of RGB.raw (0.299 R +
//       0.587 G + 0.114 B): fails when a pixel is off by more than MAX_DIFF, or all are by
//       more than half a level on average. (The converter keeps the JPEG's own luma; the
//       decoded RGB differs from it by rounding, clamping and, with subsampled colour, its
//       interpolation.)
//   grey_reference grey WIDTH HEIGHT RGB.raw OUT.raw
//       Writes the luma of an exact (lossless) RGB.raw, 0.299 R + 0.587 G + 0.114 B rounded
//       to the nearest level, halves up: what -gray must give for a lossless colour page.
//   grey_reference mono   WIDTH HEIGHT GREY.raw OUT.raw
//   grey_reference dither WIDTH HEIGHT GREY.raw OUT.raw
//       Writes the expected 1-bit image, one byte a pixel (0 black, 255 white): cut at 128,
//       or Floyd-Steinberg error diffusion (errors kept in 16ths, rounded to the nearest
//       level, halves up; rows left to right).
//   grey_reference tone WIDTH HEIGHT GREY.raw BW.raw MAX_DIFF
//       Fails unless every 8-pixel-wide column strip of the 1-bit image BW.raw is, on
//       average, within MAX_DIFF levels of the same strip of GREY.raw.
//   grey_reference cut PAGE.pgm FRACTION OUT.raw SIZE
//       A binary PGM of 8-bit grey cut at FRACTION of white: black below it, white from it
//       on, one byte a pixel; its size WIDTHxHEIGHT written to the file SIZE.
//   grey_reference halves WIDTH HEIGHT PIXELS.raw gray|mono
//       Prints two numbers for the left and the right half (two columns left out at either
//       side of each half): the mean level (gray), or the share of white pixels in percent
//       (mono), each rounded to a whole number (halves to even).
#include "tool_files.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

const char* const tool = "grey_reference";

[[noreturn]] void usage() {
    tool_fail(tool, "usage: grey_reference luma|grey|mono|dither|tone WIDTH HEIGHT IN... | "
                    "cut PAGE.pgm FRACTION OUT.raw SIZE | halves WIDTH HEIGHT RAW gray|mono");
}

void luma(long width, long height, const Bytes& rgb, const Bytes& grey, double max_diff) {
    double total = 0;
    for (long i = 0; i < width * height; ++i) {
        const double want = 0.299 * rgb[3 * i] + 0.587 * rgb[3 * i + 1] + 0.114 * rgb[3 * i + 2];
        const double diff = std::fabs(grey[i] - want);
        total += diff;
        if (diff > max_diff) {
            char text[120];
            std::snprintf(text, sizeof text, "pixel %ld,%ld is %d, luma %.1f", i % width, i / width,
                          grey[i], want);
            tool_fail(tool, text);
        }
    }
    if (total / double(width * height) > 0.5) {
        char text[80];
        std::snprintf(text, sizeof text, "off by %.2f on average", total / double(width * height));
        tool_fail(tool, text);
    }
}

Bytes grey_of(long pixels, const Bytes& rgb) {
    Bytes out(pixels);
    for (long i = 0; i < pixels; ++i) // exact, halves up
        out[i] = uint8_t((299 * rgb[3 * i] + 587 * rgb[3 * i + 1] + 114 * rgb[3 * i + 2] + 500) / 1000);
    return out;
}

Bytes mono(const Bytes& grey) {
    Bytes out(grey.size());
    for (size_t i = 0; i < grey.size(); ++i)
        out[i] = grey[i] >= 128 ? 255 : 0;
    return out;
}

// a / 16 rounded down, also below zero
long sixteenths_floor(long a) { return a >= 0 ? a / 16 : -((-a + 15) / 16); }

Bytes dither(long width, long height, const Bytes& grey) {
    Bytes out;
    out.reserve(width * height);
    std::vector<long> arriving(width + 2, 0); // index x + 1, in 16ths of a level
    for (long y = 0; y < height; ++y) {
        std::vector<long> below(width + 2, 0);
        long right = 0;
        for (long x = 0; x < width; ++x) {
            const long value = grey[y * width + x] + sixteenths_floor(arriving[x + 1] + right + 8);
            const bool white = value >= 128;
            const long error = value - (white ? 255 : 0);
            right = 7 * error;
            below[x] += 3 * error;
            below[x + 1] += 5 * error;
            below[x + 2] += error;
            out.push_back(white ? 255 : 0);
        }
        arriving = below;
    }
    return out;
}

void tone(long width, long height, const Bytes& grey, const Bytes& bw, double max_diff) {
    for (long left = 0; left < width - 7; left += 8) {
        const auto mean = [&](const Bytes& data) {
            long sum = 0;
            for (long y = 0; y < height; ++y)
                for (long x = left; x < left + 8; ++x)
                    sum += data[y * width + x];
            return double(sum) / double(8 * height);
        };
        if (std::fabs(mean(grey) - mean(bw)) > max_diff) {
            char text[120];
            std::snprintf(text, sizeof text, "columns %ld-%ld: grey %.1f, black and white %.1f", left,
                          left + 7, mean(grey), mean(bw));
            tool_fail(tool, text);
        }
    }
}

// Skips white space and comments between the fields of a PNM header; true when any.
bool separator(const Bytes& data, size_t& pos) {
    const size_t start = pos;
    while (pos < data.size()) {
        if (std::strchr(" \t\n\v\f\r", data[pos])) {
            ++pos;
        } else if (data[pos] == '#') {
            while (pos < data.size() && data[pos] != '\n')
                ++pos;
            if (pos == data.size())
                return false;
            ++pos;
        } else {
            break;
        }
    }
    return pos > start;
}

long header_number(const Bytes& data, size_t& pos) {
    long value = -1;
    while (pos < data.size() && data[pos] >= '0' && data[pos] <= '9' && value < 100000000)
        value = (value < 0 ? 0 : value * 10) + (data[pos++] - '0');
    return value;
}

void cut(const std::string& pgm, double fraction, const std::string& out, const std::string& size) {
    const Bytes data = read_whole(tool, pgm);
    size_t pos = 2;
    long width = -1, height = -1, maxval = -1;
    if (data.size() > 2 && data[0] == 'P' && data[1] == '5' && separator(data, pos) &&
        (width = header_number(data, pos)) > 0 && separator(data, pos) &&
        (height = header_number(data, pos)) > 0 && separator(data, pos))
        maxval = header_number(data, pos);
    if (maxval != 255 || pos >= data.size() || !std::strchr(" \t\n\v\f\r", data[pos]))
        tool_fail(tool, pgm + ": not a PGM file of 8-bit grey");
    ++pos;
    if (data.size() - pos < size_t(width * height))
        tool_fail(tool, pgm + ": image data ends early");
    const double level = fraction * 255; // below it is black, from it on white
    Bytes bits(width * height);
    for (long i = 0; i < width * height; ++i)
        bits[i] = data[pos + i] < level ? 0 : 255;
    write_whole(tool, out, bits);
    const std::string text = std::to_string(width) + "x" + std::to_string(height);
    write_whole(tool, size, Bytes(text.begin(), text.end()));
}

void halves(long width, long height, const Bytes& data, bool grey) {
    const long mid = width / 2;
    const auto measure = [&](long from, long to) {
        long sum = 0, white = 0, count = 0;
        for (long y = 0; y < height; ++y)
            for (long x = from; x < to; ++x, ++count) {
                sum += data[y * width + x];
                white += data[y * width + x] == 255;
            }
        if (count == 0)
            tool_fail(tool, "halves: the image is too narrow");
        return long(std::nearbyint(grey ? double(sum) / double(count)
                                        : double(100 * white) / double(count)));
    };
    std::printf("%ld %ld\n", measure(2, mid - 2), measure(mid + 2, width - 2));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        usage();
    const std::string job = argv[1];
    if (job == "cut" && argc == 6) {
        cut(argv[2], real_number(tool, argv[3]), argv[4], argv[5]);
        return 0;
    }
    if (argc < 6)
        usage();
    const long width = whole_number(tool, argv[2]), height = whole_number(tool, argv[3]);
    if (width < 1 || height < 1)
        usage();
    const long pixels = width * height;
    if (job == "luma" && argc == 7) {
        luma(width, height, read_sized(tool, argv[4], 3 * pixels), read_sized(tool, argv[5], pixels),
             real_number(tool, argv[6]));
    } else if (job == "grey" && argc == 6) {
        write_whole(tool, argv[5], grey_of(pixels, read_sized(tool, argv[4], 3 * pixels)));
    } else if ((job == "mono" || job == "dither") && argc == 6) {
        const Bytes grey = read_sized(tool, argv[4], pixels);
        write_whole(tool, argv[5], job == "mono" ? mono(grey) : dither(width, height, grey));
    } else if (job == "tone" && argc == 7) {
        tone(width, height, read_sized(tool, argv[4], pixels), read_sized(tool, argv[5], pixels),
             real_number(tool, argv[6]));
    } else if (job == "halves" && argc == 6 &&
               (std::strcmp(argv[5], "gray") == 0 || std::strcmp(argv[5], "mono") == 0)) {
        halves(width, height, read_sized(tool, argv[4], pixels), std::strcmp(argv[5], "gray") == 0);
    } else {
        usage();
    }
    return 0;
}
