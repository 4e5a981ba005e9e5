// Grey scanlines to one bit a pixel (1: white), packed as PCX stores them:
// the leftmost pixel in the highest bit, unused bits of the last byte 1
// (white): some readers paint them, as a black right-hand column otherwise.
#pragma once

#include <cstdint>

struct Bilevel {
    int width = 0;
    bool dither = false;
    int32_t* errors = nullptr; // two rows of width + 2 for error diffusion
    int32_t* this_row = nullptr;
    int32_t* next_row = nullptr;
};

// Without dithering a pixel is white from 128 (half way) on. With it, each
// pixel's rounding error goes to its neighbours (Floyd-Steinberg: 7/16 to
// the right, 3/16, 5/16 and 1/16 to the three below), rows left to right.
// Returns false when out of memory.
bool bilevel_init(Bilevel& bilevel, int width, bool dither);

// Converts the next row of `width` grey pixels into (width + 7) / 8 bytes.
void bilevel_row(Bilevel& bilevel, const uint8_t* grey, uint8_t* bits);

void bilevel_free(Bilevel& bilevel);
