// Splits interleaved RGB pixels into separate red, green and blue rows.
#pragma once

#include <cstdint>

void split_rgb(const uint8_t* pixels, int width, uint8_t* red, uint8_t* green, uint8_t* blue);
