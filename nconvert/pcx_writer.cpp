/*
 * Turns rows of pixels into PCX plane lines and codes each one, run-length or raw, into a buffer
 * that goes to a file descriptor whenever it fills. pcx_writer_begin sizes the buffer and the
 * one-row scratch space and puts the header at the buffer's start. pcx_writer_row is then called
 * once per scanline. pcx_writer_end appends the 256-entry palette for one plane of 8 bits and
 * flushes the rest. pcx_writer_release frees the memory.
 */
#include "pcx_writer.h"

#include <cstdlib>
#include <cstring>

#include "atomic_file.h"
#include "pixel_split.h"

namespace {

// Large enough to keep system calls few, small enough that the last write,
// which no longer overlaps decoding, is short.
constexpr size_t kBufferSize = 1 << 17;

void flush(PcxWriter& writer) {
    write_all(writer.fd, writer.buffer, writer.used, writer.path, *writer.failure);
    writer.used = 0;
}

// Makes room for `size` more bytes in the buffer.
uint8_t* reserve(PcxWriter& writer, size_t size) {
    // Flushes only when the room left is short. The capacity is at least four rows, so even a
    // line's 2 * bytes_per_line worst case fits after a flush.
    if (writer.capacity - writer.used < size)
        flush(writer);
    return writer.buffer + writer.used;
}

void put_plane_line(PcxWriter& writer, const uint8_t* line) {
    const size_t size = size_t(writer.bytes_per_line);
    if (writer.image.rle) {
        // Twice the line is pcx_rle_line's worst case: every byte of 0xC0 or above standing alone
        // takes two bytes.
        uint8_t* out = reserve(writer, 2 * size);
        writer.used += pcx_rle_line(line, size, out);
    } else {
        std::memcpy(reserve(writer, size), line, size);
        writer.used += size;
    }
}

// Bit n of each index into plane n, leftmost pixel in the highest bit.
void split_index_bits(const uint8_t* indices, int width, uint8_t* planes, int bytes_per_line) {
    // Index 5 (binary 0101) at the first pixel of a group sets bit 7 in planes 0 and 2. A short
    // last group leaves its low bits zero.
    for (int x = 0; x < width; x += 8) {
        unsigned bytes[4] = {};
        const int end = width - x < 8 ? width - x : 8;
        for (int i = 0; i < end; ++i) {
            const unsigned index = indices[x + i];
            const unsigned bit = 7u - unsigned(i);
            for (int plane = 0; plane < 4; ++plane)
                bytes[plane] |= ((index >> plane) & 1u) << bit;
        }
        for (int plane = 0; plane < 4; ++plane)
            planes[plane * bytes_per_line + x / 8] = uint8_t(bytes[plane]);
    }
}

} // namespace

void pcx_writer_begin(PcxWriter& writer, int fd, const char* path, const PcxImage& image,
                      bool dither, int threshold, Failure& failure) {
    writer.fd = fd;
    writer.path = path;
    writer.failure = &failure;
    writer.image = image;
    writer.bytes_per_line = pcx_bytes_per_line(image);

    const size_t row_size = size_t(writer.bytes_per_line) * size_t(image.planes);
    writer.capacity = kBufferSize > 4 * row_size ? kBufferSize : 4 * row_size;
    writer.buffer = static_cast<uint8_t*>(std::malloc(writer.capacity));
    writer.planes = static_cast<uint8_t*>(std::malloc(row_size));
    // The byte that evens a line out stays as set here: white for 1 bit a pixel (black
    // and white), index 0 for palette indices.
    const bool bilevel = image.bits == 1 && !image.palette;
    // Rows later write only their pixel bytes, so the padding keeps this value. When inverted, 0
    // is white, so the padding is filled with 0.
    if (writer.planes)
        std::memset(writer.planes, bilevel && !image.inverted ? 0xFF : 0, row_size);
    const bool bilevel_ready =
        !bilevel || bilevel_init(writer.bilevel, image.width, dither, threshold);
    if (!writer.buffer || !writer.planes || !bilevel_ready)
        fail(failure, "%s: out of memory", path);

    // The header goes into the buffer first, so the first flush writes it ahead of the lines.
    pcx_header(image, writer.buffer);
    writer.used = kPcxHeaderSize;
}

void pcx_writer_row(PcxWriter& writer, const uint8_t* pixels) {
    const int width = writer.image.width;
    if (writer.image.planes == 4) {
        split_index_bits(pixels, width, writer.planes, writer.bytes_per_line);
        for (int plane = 0; plane < 4; ++plane)
            put_plane_line(writer, writer.planes + plane * writer.bytes_per_line);
        return;
    }
    if (writer.image.bits == 1) {
        bilevel_row(writer.bilevel, pixels, writer.planes);
        // Only the (width + 7) / 8 pixel bytes are inverted: at width 100 that is 13 bytes, and
        // the padding byte keeps the value set in begin.
        if (writer.image.inverted)
            for (int i = 0; i < (width + 7) / 8; ++i)
                writer.planes[i] = uint8_t(~writer.planes[i]);
        put_plane_line(writer, writer.planes);
        return;
    }
    if (writer.image.bits == 4) {
        // Two indices a byte, the left one in the high half. An odd width leaves the last low half
        // 0.
        for (int x = 0; x < width; x += 2)
            writer.planes[x / 2] =
                uint8_t((pixels[x] & 0x0F) << 4 | (x + 1 < width ? pixels[x + 1] & 0x0F : 0));
        put_plane_line(writer, writer.planes);
        return;
    }
    // Copied into the padded scratch so that the line ends with the padding byte set in begin.
    if (writer.image.planes == 1) {
        std::memcpy(writer.planes, pixels, size_t(width));
        put_plane_line(writer, writer.planes);
        return;
    }
    uint8_t* red = writer.planes;
    uint8_t* green = red + writer.bytes_per_line;
    uint8_t* blue = green + writer.bytes_per_line;
    split_rgb(pixels, width, red, green, blue);
    put_plane_line(writer, red);
    put_plane_line(writer, green);
    put_plane_line(writer, blue);
}

void pcx_writer_end(PcxWriter& writer) {
    // Without a palette of its own, a grey ramp is written in which entry i is (i, i, i).
    if (writer.image.planes == 1 && writer.image.bits == 8) {
        uint8_t* out = reserve(writer, 1 + 3 * 256);
        *out++ = 0x0C;
        if (writer.image.palette)
            std::memcpy(out, writer.image.palette, 3 * 256);
        else
            for (int i = 0; i < 256; ++i, out += 3)
                out[0] = out[1] = out[2] = uint8_t(i);
        writer.used += 1 + 3 * 256;
    }
    flush(writer);
}

void pcx_writer_release(PcxWriter& writer) {
    std::free(writer.buffer);
    std::free(writer.planes);
    bilevel_free(writer.bilevel);
    writer.buffer = nullptr;
    writer.planes = nullptr;
}
