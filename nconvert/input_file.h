// What the image readers share: opening the input, and what is asked of a raw image.
#pragma once

#include <cstdint>
#include <cstdio>

#include "failure.h"

// Opens `path` for reading; fails through `failure` with the system's reason.
std::FILE* open_input(const char* path, Failure& failure);

// What is asked of a PNM or PCX image.
struct RasterRequest {
    bool grey = false;       // luma of a colour image, the image itself if grey
    uint64_t max_pixels = 0; // 0: no limit
};
