#include "pcx_format.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

void put16(uint8_t* at, int value) {
    at[0] = uint8_t(value & 0xFF);
    at[1] = uint8_t((value >> 8) & 0xFF);
}

// Writes a run of `count` (>= 1) bytes of `value`, split into runs of at most 63.
inline uint8_t* put_run(uint8_t* dst, uint8_t value, size_t count) {
    for (; count > 63; count -= 63) {
        dst[0] = 0xC0 | 63;
        dst[1] = value;
        dst += 2;
    }
    // A single byte below 0xC0 stands for itself; all else needs a count.
    // Both bytes are stored either way, keeping the choice free of branches.
    const unsigned literal = unsigned(count == 1) & unsigned(value < 0xC0);
    dst[0] = literal ? value : uint8_t(0xC0 | count);
    dst[1] = value;
    return dst + 2 - literal;
}

} // namespace

void pcx_header(const PcxImage& image, uint8_t out[kPcxHeaderSize]) {
    std::memset(out, 0, kPcxHeaderSize); // EGA palette, reserved, screen size, filler
    out[0] = 10;                         // ZSoft
    // Version 5 (3.0 and later); 16 colours are written as version 2 (2.8 with a
    // palette), as Ghostscript's pcx16 does, which every 16-colour reader takes.
    const bool ega = image.planes == 4 && image.bits == 1;
    out[1] = ega ? 2 : 5;
    out[2] = image.rle ? 1 : 0;
    out[3] = uint8_t(image.bits); // bits per pixel in each plane
    put16(out + 4, 0);
    put16(out + 6, 0);
    put16(out + 8, image.width - 1);
    put16(out + 10, image.height - 1);
    put16(out + 12, image.dpi_x);
    put16(out + 14, image.dpi_y);
    const bool packed16 = image.planes == 1 && image.bits == 4;
    if ((ega || packed16) && image.palette) {
        std::memcpy(out + 16, image.palette, 48);
    } else if (image.bits == 1) {
        // The 16-colour palette's first two entries: black, then white (inverted: white,
        // then black).
        std::memset(out + 16 + (image.inverted ? 0 : 3), 0xFF, 3);
    }
    out[65] = uint8_t(image.planes);
    put16(out + 66, pcx_bytes_per_line(image));
    const bool grey = image.planes == 1 && image.bits == 8 && !image.palette;
    put16(out + 68, grey ? 2 : 1); // 2: greyscale, 1: colour
}

size_t pcx_rle_line(const uint8_t* line, size_t size, uint8_t* out) {
    uint8_t* dst = out;
    size_t start = 0; // first byte of the current run
    size_t i = 0;
#ifdef __SSE2__
    // Sixteen bytes a step: bit j of `ends` is set when byte i+j ends a run,
    // i.e. differs from its successor. White stretches skip whole steps and
    // noisy ones cost a few instructions per run, with no mispredictions.
    for (; i + 17 <= size; i += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i + 1));
        unsigned ends = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(here, next))) & 0xFFFFu;
        for (; ends != 0; ends &= ends - 1) {
            const size_t last = i + size_t(__builtin_ctz(ends));
            dst = put_run(dst, line[last], last + 1 - start);
            start = last + 1;
        }
    }
#endif
    for (; i < size; ++i) {
        if (i + 1 == size || line[i] != line[i + 1]) {
            dst = put_run(dst, line[i], i + 1 - start);
            start = i + 1;
        }
    }
    return size_t(dst - out);
}
