#include "pnm_input.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "luma.h"

namespace {

// Large reads keep system calls few; a page scanline is a few kilobytes. The buffer is
// our own: glibc keeps its 4 KB one when setvbuf is given a size but no buffer.
constexpr size_t kReadBuffer = size_t(1) << 18;
char g_read_buffer[kReadBuffer];
// Header numbers beyond this are refused before they could overflow anything.
constexpr unsigned kLargestNumber = 1u << 24;

bool is_space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Skips white space and comments ("#" to the end of the line) before a number.
void skip_separators(PnmInput& input) {
    for (;;) {
        const int c = std::fgetc(input.file);
        if (c == '#') {
            int end;
            do
                end = std::fgetc(input.file);
            while (end != '\n' && end != '\r' && end != EOF);
        } else if (!is_space(c)) {
            if (c != EOF)
                std::ungetc(c, input.file);
            return;
        }
    }
}

unsigned read_number(PnmInput& input, const char* what) {
    skip_separators(input);
    unsigned value = 0;
    int digits = 0;
    int c;
    for (; (c = std::fgetc(input.file)) >= '0' && c <= '9'; ++digits) {
        value = value * 10 + unsigned(c - '0');
        if (value > kLargestNumber)
            fail(*input.failure, "%s: damaged PNM header (%s too large)", input.path, what);
    }
    if (c != EOF)
        std::ungetc(c, input.file);
    if (digits == 0)
        fail(*input.failure, "%s: damaged PNM header (no %s)", input.path, what);
    return value;
}

// Exactly one white space character separates the last number from the pixels.
void skip_separator_before_pixels(PnmInput& input) {
    if (!is_space(std::fgetc(input.file)))
        fail(*input.failure, "%s: damaged PNM header (no white space before the pixels)",
             input.path);
}

// Refuses, before any pixel is read, a file that holds fewer pixels than its
// header claims.
void check_file_holds_pixels(PnmInput& input) {
    struct stat info {};
    const long header = std::ftell(input.file);
    if (header < 0 || fstat(fileno(input.file), &info) != 0 || !S_ISREG(info.st_mode))
        return; // not a plain file: a short read fails later
    const uint64_t need = uint64_t(input.file_row) * uint64_t(input.height);
    const uint64_t have = uint64_t(info.st_size) - uint64_t(header);
    if (uint64_t(info.st_size) < uint64_t(header) || have < need)
        fail(*input.failure,
             "%s: truncated PNM image (%dx%d pixels need %llu bytes, the file holds %llu)",
             input.path, input.width, input.height, static_cast<unsigned long long>(need),
             static_cast<unsigned long long>(have));
}

void expand_bits(const uint8_t* packed, int width, uint8_t* grey) {
    // In P4 a set bit is black.
    for (int x = 0; x < width; ++x)
        grey[x] = (packed[x >> 3] >> (7 - (x & 7))) & 1 ? 0 : 255;
}

} // namespace

bool pnm_signature(const uint8_t* head, size_t size) {
    return size >= 2 && head[0] == 'P' && head[1] >= '1' && head[1] <= '7';
}

void pnm_input_open(PnmInput& input, const char* path, const RasterRequest& request,
                    Failure& failure) {
    input.path = path;
    input.failure = &failure;
    input.file = open_input(path, failure);
    std::setvbuf(input.file, g_read_buffer, _IOFBF, kReadBuffer);

    char magic[2] = {};
    if (std::fread(magic, 1, 2, input.file) != 2 || magic[0] != 'P')
        fail(failure, "%s: not a PNM image", path);
    input.format = magic[1];
    if (input.format == '1' || input.format == '2' || input.format == '3')
        fail(failure, "%s: plain (text) PNM is not supported, only binary P4, P5 and P6", path);
    if (input.format != '4' && input.format != '5' && input.format != '6')
        fail(failure, "%s: unsupported PNM kind P%c (only P4, P5 and P6)", path, input.format);

    input.width = int(read_number(input, "width"));
    input.height = int(read_number(input, "height"));
    if (input.format != '4') {
        const unsigned maxval = read_number(input, "maxval");
        if (maxval != 255)
            fail(failure, "%s: PNM maxval %u is not supported (only 255)", path, maxval);
    }
    skip_separator_before_pixels(input);
    if (input.width == 0 || input.height == 0)
        fail(failure, "%s: empty PNM image (%dx%d)", path, input.width, input.height);
    const uint64_t pixels = uint64_t(input.width) * uint64_t(input.height);
    if (request.max_pixels && pixels > request.max_pixels)
        fail(failure, "%s: image too large (%dx%d)", path, input.width, input.height);
    // PCX stores the last column and row in 16 bits, and bytes per line too.
    if (input.width > 65534 || input.height > 65535)
        fail(failure, "%s: image too large for PCX (%dx%d)", path, input.width, input.height);

    const size_t width = size_t(input.width);
    switch (input.format) {
    case '4':
        input.file_row = (width + 7) / 8;
        input.channels = 1;
        input.row_bytes = width;
        break;
    case '5':
        input.file_row = width;
        input.channels = 1;
        input.row_bytes = width;
        break;
    default:
        input.file_row = 3 * width;
        input.to_grey = request.grey;
        input.channels = request.grey ? 1 : 3;
        input.row_bytes = 3 * width;
        break;
    }
    check_file_holds_pixels(input);
    if (input.format == '4') {
        input.packed = static_cast<uint8_t*>(std::malloc(input.file_row));
        if (!input.packed)
            fail(failure, "%s: out of memory", path);
    }
}

int pnm_input_read(PnmInput& input, uint8_t** rows, int count) {
    int done = 0;
    for (; done < count && input.rows_read < input.height; ++done, ++input.rows_read) {
        uint8_t* row = rows[done];
        uint8_t* target = input.packed ? input.packed : row;
        if (std::fread(target, 1, input.file_row, input.file) != input.file_row)
            fail(*input.failure, "%s: truncated PNM image (%d of %d rows)", input.path,
                 input.rows_read, input.height);
        if (input.packed)
            expand_bits(input.packed, input.width, row);
        else if (input.to_grey)
            rgb_to_luma(row, input.width);
    }
    return done;
}

void pnm_input_close(PnmInput& input) {
    std::free(input.packed);
    input.packed = nullptr;
    if (input.file) {
        std::fclose(input.file);
        input.file = nullptr;
    }
}
