// Reads binary PNM images (P4 black and white, P5 grey, P6 colour, 8 bits a
// sample) a few scanlines at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "failure.h"
#include "input_file.h"

struct PnmInput {
    std::FILE* file = nullptr;
    const char* path = nullptr; // for messages
    Failure* failure = nullptr;

    char format = 0; // '4', '5' or '6'
    int width = 0;
    int height = 0;
    int channels = 0; // 1 (grey) or 3 (RGB) in the rows handed out
    bool to_grey = false;

    size_t row_bytes = 0;      // room a scanline needs while reading (3 bytes a pixel for P6)
    size_t file_row = 0;       // bytes a scanline takes in the file
    uint8_t* packed = nullptr; // one P4 scanline as stored
    int rows_read = 0;
};

// True when `head` (the first `size` bytes of a file) starts like a binary PNM.
bool pnm_signature(const uint8_t* head, size_t size);

// Opens `path` and reads its header; fails through `failure` for anything but
// a binary PNM with maxval 255 (P5, P6) whose file holds every pixel it claims.
void pnm_input_open(PnmInput& input, const char* path, const RasterRequest& request,
                    Failure& failure);

// Reads up to `count` scanlines into rows[0..], each input.row_bytes long;
// returns how many (0 once the image is complete). P4 becomes grey 0 and 255.
int pnm_input_read(PnmInput& input, uint8_t** rows, int count);

// Releases everything; safe on a partly opened input and after a failure.
void pnm_input_close(PnmInput& input);
