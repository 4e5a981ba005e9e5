// Measures for the paletted outputs, on raw RGB files of WIDTH x HEIGHT.
//
//   palette_measure colours RAW                 number of distinct colours
//   palette_measure psnr REFERENCE RAW          PSNR in dB against the reference
//   palette_measure blurred REFERENCE RAW W H   mean absolute error of 4x4 block averages
//                                               (what the eye sees of a dithered image)
//
// (pillow_io.py reads and writes the images with Pillow, one of the independent readers.)
#include "tool_files.h"

#include <cmath>
#include <string>

namespace {

const char* const tool = "palette_measure";

[[noreturn]] void usage() {
    tool_fail(tool, "usage: palette_measure colours RAW | psnr REFERENCE RAW | "
                    "blurred REFERENCE RAW WIDTH HEIGHT");
}

size_t colours(const Bytes& raw) {
    std::vector<bool> seen(size_t(1) << 24);
    size_t count = 0;
    for (size_t i = 0; i + 3 <= raw.size(); i += 3) {
        const size_t colour = size_t(raw[i]) << 16 | size_t(raw[i + 1]) << 8 | raw[i + 2];
        if (!seen[colour]) {
            seen[colour] = true;
            ++count;
        }
    }
    if (raw.size() % 3) // a last part-pixel counts as a colour of its own
        ++count;
    return count;
}

double psnr(const Bytes& reference, const Bytes& raw) {
    if (reference.size() != raw.size())
        tool_fail(tool, "psnr: sizes differ");
    long long squares = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        const long long d = long(reference[i]) - long(raw[i]);
        squares += d * d;
    }
    if (squares == 0)
        return INFINITY;
    return 10 * std::log10(255.0 * 255.0 * double(raw.size()) / double(squares));
}

// The average of each channel over each whole 4x4 block, block by block.
std::vector<double> blocks(const Bytes& raw, long width, long height) {
    const long size = 4;
    if (raw.size() < size_t(3 * width * height))
        tool_fail(tool, "blurred: an image holds fewer bytes than its size needs");
    std::vector<double> out;
    for (long by = 0; by + size <= height; by += size)
        for (long bx = 0; bx + size <= width; bx += size)
            for (long channel = 0; channel < 3; ++channel) {
                long total = 0;
                for (long y = 0; y < size; ++y)
                    for (long x = 0; x < size; ++x)
                        total += raw[3 * ((by + y) * width + bx + x) + channel];
                out.push_back(double(total) / double(size * size));
            }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "colours" && argc == 3) {
        std::printf("%zu\n", colours(read_whole(tool, argv[2])));
    } else if (command == "psnr" && argc == 4) {
        std::printf("%.3f\n", psnr(read_whole(tool, argv[2]), read_whole(tool, argv[3])));
    } else if (command == "blurred" && argc == 6) {
        const long width = whole_number(tool, argv[4]), height = whole_number(tool, argv[5]);
        const std::vector<double> a = blocks(read_whole(tool, argv[2]), width, height);
        const std::vector<double> b = blocks(read_whole(tool, argv[3]), width, height);
        if (a.empty())
            tool_fail(tool, "blurred: no whole block");
        double sum = 0;
        for (size_t i = 0; i < a.size(); ++i)
            sum += std::fabs(a[i] - b[i]);
        std::printf("%.4f\n", sum / double(a.size()));
    } else {
        usage();
    }
    return 0;
}
