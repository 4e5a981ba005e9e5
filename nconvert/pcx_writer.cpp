#include "pcx_writer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "pixel_split.h"

namespace {

// Large enough to keep system calls few, small enough that the last write,
// which no longer overlaps decoding, is short.
constexpr size_t kBufferSize = 1 << 17;

void flush(PcxWriter& writer) {
    const uint8_t* at = writer.buffer;
    size_t left = writer.used;
    while (left > 0) {
        const ssize_t written = ::write(writer.fd, at, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail_writing(*writer.failure, "%s: cannot write: %s", writer.path,
                         written < 0 ? std::strerror(errno) : "no space left");
        at += written;
        left -= size_t(written);
    }
    writer.used = 0;
}

// Makes room for `size` more bytes in the buffer.
uint8_t* reserve(PcxWriter& writer, size_t size) {
    if (writer.capacity - writer.used < size)
        flush(writer);
    return writer.buffer + writer.used;
}

void put_plane_line(PcxWriter& writer, const uint8_t* line) {
    const size_t size = size_t(writer.bytes_per_line);
    if (writer.image.rle) {
        uint8_t* out = reserve(writer, 2 * size);
        writer.used += pcx_rle_line(line, size, out);
    } else {
        std::memcpy(reserve(writer, size), line, size);
        writer.used += size;
    }
}

} // namespace

void pcx_writer_begin(PcxWriter& writer, int fd, const char* path, const PcxImage& image,
                      bool dither, Failure& failure) {
    writer.fd = fd;
    writer.path = path;
    writer.failure = &failure;
    writer.image = image;
    writer.bytes_per_line = pcx_bytes_per_line(image);

    const size_t row_size = size_t(writer.bytes_per_line) * size_t(image.planes);
    writer.capacity = kBufferSize > 4 * row_size ? kBufferSize : 4 * row_size;
    writer.buffer = static_cast<uint8_t*>(std::malloc(writer.capacity));
    writer.planes = static_cast<uint8_t*>(std::malloc(row_size));
    // The byte that evens a line out stays as set here: white for 1 bit a pixel.
    if (writer.planes)
        std::memset(writer.planes, image.bits == 1 ? 0xFF : 0, row_size);
    const bool bilevel_ready = image.bits != 1 || bilevel_init(writer.bilevel, image.width, dither);
    if (!writer.buffer || !writer.planes || !bilevel_ready)
        fail(failure, "%s: out of memory", path);

    pcx_header(image, writer.buffer);
    writer.used = kPcxHeaderSize;
}

void pcx_writer_row(PcxWriter& writer, const uint8_t* pixels) {
    const int width = writer.image.width;
    if (writer.image.bits == 1) {
        bilevel_row(writer.bilevel, pixels, writer.planes);
        put_plane_line(writer, writer.planes);
        return;
    }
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
    if (writer.image.planes == 1 && writer.image.bits == 8) {
        uint8_t* out = reserve(writer, 1 + 3 * 256);
        *out++ = 0x0C;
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
