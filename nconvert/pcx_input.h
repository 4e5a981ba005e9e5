// Reads PCX images (version 5 layout, run-length coded or not) a few scanlines at a
// time: 24-bit colour (3 planes of 8 bits), 8 bits with a 256-colour palette at the end
// (grey when the palette is), and black and white (1 plane of 1 bit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "failure.h"
#include "input_file.h"

// The size of PcxInput::buffer.
constexpr size_t kPcxReadBuffer = size_t(1) << 18;

struct PcxInput {
    std::FILE* file = nullptr;
    const char* path = nullptr; // for messages
    Failure* failure = nullptr;

    int width = 0;
    int height = 0;
    int planes = 0;
    int bits = 0;
    int bytes_per_line = 0; // of one plane
    bool rle = false;
    int dpi_x = 0; // 0 when the header records none
    int dpi_y = 0;

    int channels = 0; // 1 (grey) or 3 (RGB) in the rows handed out
    bool to_grey = false;
    size_t row_bytes = 0; // room a scanline needs while reading

    uint8_t colours[256 * 3] = {}; // the palette of an 8-bit image
    bool grey_palette = false;
    uint8_t bit_grey[2] = {0, 255}; // grey of a 1-bit image's 0 and 1

    uint8_t* line = nullptr;   // one scanline, every plane, decoded
    uint8_t* buffer = nullptr; // kPcxReadBuffer bytes
    size_t buffered = 0;       // bytes in buffer
    size_t taken = 0;          // of them, used
    int run_left = 0;          // a run that went past the end of the last scanline
    uint8_t run_value = 0;
    int rows_read = 0;
};

// True when `head` (the first `size` bytes of a file) starts like a PCX image.
bool pcx_signature(const uint8_t* head, size_t size);

// Opens `path` and reads its header (and palette); fails through `failure` for anything
// but the kinds above, or a damaged header.
void pcx_input_open(PcxInput& input, const char* path, const RasterRequest& request,
                    Failure& failure);

// Reads up to `count` scanlines into rows[0..], each input.row_bytes long; returns how
// many (0 once the image is complete).
int pcx_input_read(PcxInput& input, uint8_t** rows, int count);

// Releases everything; safe on a partly opened input and after a failure.
void pcx_input_close(PcxInput& input);
