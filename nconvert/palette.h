// The palette of a paletted PCX and each pixel's index into it.
#pragma once

#include <cstddef>
#include <cstdint>

struct Palette {
    uint8_t rgb[3 * 256] = {}; // entries past `size` stay black
    int size = 0;
};

// When the pixels (RGB triples, or grey bytes when channels is 1) hold at
// most `most` colours: the palette holds exactly them, in ascending order,
// `indices` gets each pixel's entry and the result is true. Otherwise false.
bool exact_palette(const uint8_t* pixels, size_t count, int channels, int most, Palette& palette,
                   uint8_t* indices);

// Lets libimagequant choose at most `most` colours for the pixels (as for
// exact_palette) and fills `indices`, with Floyd-Steinberg dithering when `dither`.
// Returns false when the library refuses (out of memory, say).
bool quantised_palette(const uint8_t* pixels, int channels, int width, int height, int most,
                       bool dither, Palette& palette, uint8_t* indices);
