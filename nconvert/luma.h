// Colour to grey: 0.299 R + 0.587 G + 0.114 B, rounded to the nearest level
// (halves up), computed exactly in whole numbers.
#pragma once

#include <cstdint>

inline uint8_t luma_of(unsigned red, unsigned green, unsigned blue) {
    return uint8_t((299u * red + 587u * green + 114u * blue + 500u) / 1000u);
}

// An RGB scanline of `width` pixels to its luma in place (the first `width` bytes).
inline void rgb_to_luma(uint8_t* row, int width) {
    const uint8_t* src = row;
    for (int x = 0; x < width; ++x, src += 3)
        row[x] = uint8_t((299u * src[0] + 587u * src[1] + 114u * src[2] + 500u) / 1000u);
}
