// How much memory libjpeg will need to decode an image, known from its header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

struct DecodeMemory {
    uint64_t coefficients; // the whole image as DCT coefficients (0 when decoded as it streams)
    uint64_t rows;         // generous bound on the scanlines in flight
    uint64_t total() const { return coefficients + rows; }
};

// Call after jpeg_read_header() and the choice of output colour space,
// before jpeg_start_decompress(), which allocates it all.
DecodeMemory decode_memory(j_decompress_ptr info);
