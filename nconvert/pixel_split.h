// Splits interleaved pixels into separate red, green and blue rows.
#pragma once

#include <cstdint>

// Pixels of three bytes: red, green, blue.
void split_rgb(const uint8_t* pixels, int width, uint8_t* red, uint8_t* green, uint8_t* blue);

// Pixels of four bytes in memory order blue, green, red, unused: 32-bit words 0xXXRRGGBB on
// a little-endian machine (Qt's RGB32 images).
void split_bgrx(const uint8_t* pixels, int width, uint8_t* red, uint8_t* green, uint8_t* blue);
