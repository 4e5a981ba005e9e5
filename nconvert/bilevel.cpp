/*
 * Turns grey rows into packed one-bit rows, by a fixed cut at 128 or by Floyd-Steinberg error
 * diffusion. bilevel_init sets the mode and, for dithering, allocates two error rows with a spare
 * slot at each end. Each bilevel_row call then reads the errors carried down from the previous
 * row, fills the other buffer for the next one and swaps the two, so rows must come top to bottom.
 * bilevel_free releases the buffers.
 */
#include "bilevel.h"

#include <cstdlib>
#include <cstring>

namespace {

// value / 16 rounded to nearest, halves up, also for negative values.
inline int32_t sixteenths_to_level(int32_t value) {
    const int32_t biased = value + 8;
    // Division truncates toward zero, so negatives need their own form: -24 gives biased -16, then
    // -((15 + 16) / 16) = -1, which is -1.5 rounded up.
    return biased >= 0 ? biased / 16 : -((15 - biased) / 16);
}

void threshold_row(const uint8_t* grey, int width, uint8_t* bits) {
    // A value from 128 on has its top bit set.
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        unsigned byte = 0;
        for (int i = 0; i < 8; ++i)
            byte = (byte << 1) | (grey[x + i] >> 7);
        *bits++ = uint8_t(byte);
    }
    if (x < width) {
        unsigned byte = 0;
        for (int i = 0; i < 8; ++i)
            byte = (byte << 1) | (x + i < width ? grey[x + i] >> 7 : 1u);
        *bits = uint8_t(byte);
    }
}

void dither_row(Bilevel& bilevel, const uint8_t* grey, uint8_t* bits) {
    const int width = bilevel.width;
    const int32_t* arriving = bilevel.this_row + 1; // from the row above, in 16ths
    int32_t* below = bilevel.next_row + 1;          // indices -1 .. width
    // The spare slot on each side takes the edge shares, which no pixel ever reads back.
    std::memset(below - 1, 0, sizeof(int32_t) * size_t(width + 2));
    int32_t right = 0; // the 7/16 share of the pixel to the left
    unsigned byte = 0;
    for (int x = 0; x < width; ++x) {
        const int32_t value = int32_t(grey[x]) + sixteenths_to_level(arriving[x] + right);
        const bool white = value >= 128;
        const int32_t error = value - (white ? 255 : 0);
        right = 7 * error;
        below[x - 1] += 3 * error;
        below[x] += 5 * error;
        below[x + 1] += error;
        byte = (byte << 1) | unsigned(white);
        if ((x & 7) == 7) {
            *bits++ = uint8_t(byte);
            byte = 0;
        }
    }
    // Width 10: unused is 6, the two real bits move to the top and the low six become white; a
    // width that is a multiple of 8 gives 8 and writes nothing.
    if (const int unused = 8 - (width & 7); unused < 8)
        *bits = uint8_t((byte << unused) | ((1u << unused) - 1)); // padding white
    int32_t* done = bilevel.this_row;
    bilevel.this_row = bilevel.next_row;
    bilevel.next_row = done;
}

} // namespace

bool bilevel_init(Bilevel& bilevel, int width, bool dither) {
    bilevel.width = width;
    bilevel.dither = dither;
    if (!dither)
        return true;
    const size_t row = size_t(width) + 2;
    bilevel.errors = static_cast<int32_t*>(std::calloc(2 * row, sizeof(int32_t)));
    bilevel.this_row = bilevel.errors;
    bilevel.next_row = bilevel.errors + row;
    return bilevel.errors != nullptr;
}

void bilevel_row(Bilevel& bilevel, const uint8_t* grey, uint8_t* bits) {
    if (bilevel.dither)
        dither_row(bilevel, grey, bits);
    else
        threshold_row(grey, bilevel.width, bits);
}

void bilevel_free(Bilevel& bilevel) {
    std::free(bilevel.errors);
    bilevel.errors = bilevel.this_row = bilevel.next_row = nullptr;
}
