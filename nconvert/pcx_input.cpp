/*
 * Reads a PCX file's 128-byte header, accepts only three kinds, and then decodes the image data
 * one scanline at a time into rows of grey or RGB bytes. pcx_input_open must come first. It sets
 * the sizes, reads an 8-bit image's trailing palette, seeks back to the data and allocates the
 * line and read buffers. pcx_input_read then pulls bytes through next_byte, and its buffer
 * position and unfinished run carry over from one call to the next. pcx_input_close frees what
 * open allocated. Errors are reported through the Failure given to open.
 */
#include "pcx_input.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "luma.h"

namespace {

constexpr int kPaletteMarker = 0x0C;
// The palette block is the file's last 769 bytes, so read_palette seeks exactly that far back from
// the end.
constexpr long kPaletteBytes = 1 + 256 * 3; // the marker, then 256 RGB triples

// Little-endian 16-bit field: the bytes 0x7F 0x02 give 0x027F = 639.
int word(const uint8_t* at) {
    return at[0] | (at[1] << 8);
}

// The next byte of the image data; fails at the end of the file.
uint8_t next_byte(PcxInput& input) {
    // Refills only once every buffered byte is used, with up to kPcxReadBuffer bytes. A read of
    // nothing means the data ended before the last row.
    if (input.taken == input.buffered) {
        input.buffered = std::fread(input.buffer, 1, kPcxReadBuffer, input.file);
        input.taken = 0;
        if (input.buffered == 0)
            fail(*input.failure, "%s: truncated PCX image (%d of %d rows)", input.path,
                 input.rows_read, input.height);
    }
    return input.buffer[input.taken++];
}

// One scanline of every plane into input.line. A run may go on past the end of a
// scanline (some writers code them so): the rest waits for the next one.
void decode_line(PcxInput& input) {
    // Plane lines lie one after another: 3 planes of 640 bytes make a 1920-byte line, with green
    // starting at 640.
    const size_t size = size_t(input.planes) * size_t(input.bytes_per_line);
    uint8_t* line = input.line;
    size_t at = 0;
    if (!input.rle) {
        while (at < size)
            line[at++] = next_byte(input);
        return;
    }
    while (at < size) {
        // A run left over from the last scanline is spent first, up to the room left. A run of 5
        // with 2 bytes to go fills 2 and keeps 3 for the next scanline.
        if (input.run_left > 0) {
            const size_t n =
                size - at < size_t(input.run_left) ? size - at : size_t(input.run_left);
            std::memset(line + at, input.run_value, n);
            at += n;
            input.run_left -= int(n);
            continue;
        }
        const uint8_t code = next_byte(input);
        // Top two bits set: the low six bits are a count from 0 to 63 and the next byte is its
        // value. A count of 0 writes nothing. Any other byte stands for itself.
        if ((code & 0xC0) == 0xC0) {
            input.run_left = code & 0x3F;
            input.run_value = next_byte(input);
        } else {
            line[at++] = code;
        }
    }
}

// The 256-colour palette at the end of an 8-bit image.
void read_palette(PcxInput& input) {
    uint8_t tail[kPaletteBytes];
    if (std::fseek(input.file, -kPaletteBytes, SEEK_END) != 0 ||
        std::fread(tail, 1, sizeof tail, input.file) != sizeof tail || tail[0] != kPaletteMarker)
        fail(*input.failure, "%s: damaged PCX image (no 256-colour palette at the end)",
             input.path);
    std::memcpy(input.colours, tail + 1, sizeof input.colours);
    input.grey_palette = true;
    // The palette counts as grey only when every entry has equal red, green and blue. The loop
    // stops at the first entry that does not.
    for (int i = 0; i < 256 && input.grey_palette; ++i) {
        const uint8_t* c = input.colours + 3 * i;
        input.grey_palette = c[0] == c[1] && c[1] == c[2];
    }
    // The data starts right after the 128-byte header, and reading the palette moved the file to
    // its end.
    if (std::fseek(input.file, 128, SEEK_SET) != 0)
        fail(*input.failure, "%s: cannot read: %s", input.path, std::strerror(errno));
}

} // namespace

bool pcx_signature(const uint8_t* head, size_t size) {
    // Needs at least 3 bytes: marker 0x0A, a version of at most 5, and an encoding of 0 or 1.
    return size >= 3 && head[0] == 0x0A && head[1] <= 5 && head[2] <= 1;
}

void pcx_input_open(PcxInput& input, const char* path, const RasterRequest& request,
                    Failure& failure) {
    input.path = path;
    input.failure = &failure;
    input.file = open_input(path, failure);
    // Unbuffered, so stdio keeps no second copy of the bytes next_byte reads in large blocks.
    std::setvbuf(input.file, nullptr, _IONBF, 0); // reads go through our own buffer
    uint8_t header[128];
    if (std::fread(header, 1, sizeof header, input.file) != sizeof header ||
        !pcx_signature(header, sizeof header))
        fail(failure, "%s: damaged PCX header", path);
    input.rle = header[2] == 1;
    input.bits = header[3];
    const int x_min = word(header + 4), y_min = word(header + 6);
    const int x_max = word(header + 8), y_max = word(header + 10);
    input.dpi_x = word(header + 12);
    input.dpi_y = word(header + 14);
    input.planes = header[65];
    input.bytes_per_line = word(header + 66);
    // The bounds are inclusive: 0..639 gives a width of 640.
    if (x_max < x_min || y_max < y_min)
        fail(failure, "%s: empty PCX image", path);
    input.width = x_max - x_min + 1;
    input.height = y_max - y_min + 1;
    const uint64_t pixels = uint64_t(input.width) * uint64_t(input.height);
    // A max_pixels of 0 means no limit. The product is taken in 64 bits so it cannot wrap.
    if (request.max_pixels && pixels > request.max_pixels)
        fail(failure, "%s: image too large (%dx%d)", path, input.width, input.height);
    // At 8 bits, a width of 65535 would round up to 65536 bytes a line, which the output header's
    // 16-bit field cannot hold. 65534 stays even.
    if (input.width > 65534)
        fail(failure, "%s: image too large for PCX (%dx%d)", path, input.width, input.height);

    const bool colour24 = input.bits == 8 && input.planes == 3;
    const bool paletted = input.bits == 8 && input.planes == 1;
    const bool bilevel = input.bits == 1 && input.planes == 1;
    if (!colour24 && !paletted && !bilevel)
        fail(failure,
             "%s: unsupported PCX kind (%d planes of %d bits; only 24-bit colour, 8 bits with "
             "a palette, and black and white)",
             path, input.planes, input.bits);
    // A line must hold the width's bits: a 1-bit image 100 pixels wide needs (100 + 7) / 8 = 13
    // bytes.
    if (input.bytes_per_line < (input.width * input.bits + 7) / 8)
        fail(failure, "%s: damaged PCX header (%d bytes a line for %d pixels)", path,
             input.bytes_per_line, input.width);

    const size_t width = size_t(input.width);
    if (paletted) {
        read_palette(input);
        const bool colour = !input.grey_palette;
        input.to_grey = colour && request.grey;
        input.channels = colour && !request.grey ? 3 : 1;
        // A colour palette expands to RGB even when grey is asked for, because rgb_to_luma then
        // reduces the row in place. The row needs room for 3 bytes a pixel.
        input.row_bytes = colour ? 3 * width : width;
    } else if (colour24) {
        input.to_grey = request.grey;
        input.channels = request.grey ? 1 : 3;
        input.row_bytes = 3 * width;
    } else {
        // The header's first two palette entries are the colours of 0 and 1; a palette
        // left empty means the usual black and white.
        const uint8_t* entries = header + 16;
        const uint8_t zero = luma_of(entries[0], entries[1], entries[2]);
        const uint8_t one = luma_of(entries[3], entries[4], entries[5]);
        // Equal greys, for example an all-zero palette, keep the defaults of 0 and 255.
        if (zero != one) {
            input.bit_grey[0] = zero;
            input.bit_grey[1] = one;
        }
        input.channels = 1;
        input.row_bytes = width;
    }
    input.line =
        static_cast<uint8_t*>(std::malloc(size_t(input.planes) * size_t(input.bytes_per_line)));
    input.buffer = static_cast<uint8_t*>(std::malloc(kPcxReadBuffer));
    if (!input.line || !input.buffer)
        fail(failure, "%s: out of memory", path);
}

int pcx_input_read(PcxInput& input, uint8_t** rows, int count) {
    const int width = input.width;
    const uint8_t* line = input.line;
    int done = 0;
    // Stops at `count` or at the last row, so a call after the image is complete returns 0.
    for (; done < count && input.rows_read < input.height; ++done, ++input.rows_read) {
        decode_line(input);
        uint8_t* row = rows[done];
        if (input.planes == 3) {
            const uint8_t* red = line;
            const uint8_t* green = line + input.bytes_per_line;
            const uint8_t* blue = green + input.bytes_per_line;
            for (int x = 0; x < width; ++x) {
                row[3 * x] = red[x];
                row[3 * x + 1] = green[x];
                row[3 * x + 2] = blue[x];
            }
        } else if (input.bits == 1) {
            // The leftmost pixel is in the highest bit: x = 10 reads byte 1, bit 5.
            for (int x = 0; x < width; ++x)
                row[x] = input.bit_grey[(line[x >> 3] >> (7 - (x & 7))) & 1];
        } else if (input.grey_palette) {
            // With a grey palette, red alone gives the grey.
            for (int x = 0; x < width; ++x)
                row[x] = input.colours[3 * line[x]];
        } else {
            for (int x = 0; x < width; ++x)
                std::memcpy(row + 3 * x, input.colours + 3 * line[x], 3);
        }
        if (input.to_grey)
            rgb_to_luma(row, width);
    }
    return done;
}

// Pointers are reset to null and the file is closed only if it was opened, so a partly opened
// input is released without touching what it never got.
void pcx_input_close(PcxInput& input) {
    std::free(input.line);
    std::free(input.buffer);
    input.line = nullptr;
    input.buffer = nullptr;
    if (input.file) {
        std::fclose(input.file);
        input.file = nullptr;
    }
}
