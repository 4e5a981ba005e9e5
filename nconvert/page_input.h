// The converter's input, told apart by its first bytes: a JPEG image, a binary PNM
// image (P4, P5, P6) or a PCX image. Hands out a few scanlines at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "failure.h"
#include "jpeg_input.h"
#include "pcx_input.h"
#include "pnm_input.h"

struct PageRequest {
    bool grey = false;          // luma of a colour image, the image itself if grey
    uint64_t memory_budget = 0; // decoding that needs more is refused; 0: no limit
    uint64_t max_pixels = 0;    // 0: no limit
    int dpi = 0;                // for an image that records no resolution; 0: 72
    int dpi_y = 0;              // the same down the image; 0: as dpi
};

enum class PageKind { Jpeg, Pnm, Pcx };

struct PageInput {
    PageKind kind = PageKind::Jpeg;
    JpegInput jpeg;
    PnmInput pnm;
    PcxInput pcx;

    int width = 0;
    int height = 0;
    int channels = 0; // 1 (grey) or 3 (RGB) in the rows handed out
    int dpi_x = 72;
    int dpi_y = 72;
    size_t row_bytes = 0; // room a scanline needs while it is read
    int batch = 1;        // scanlines handed out per read, at most
};

// Opens `path` and reads its header; fails through `failure` for anything
// that is not a JPEG, binary PNM or PCX image, or is damaged.
void page_input_open(PageInput& input, const char* path, const PageRequest& request,
                     Failure& failure);

// Reads up to input.batch scanlines into rows[0..]; returns how many (0 once
// the image is complete, after checking the rest of the file).
int page_input_read(PageInput& input, uint8_t** rows);

// Releases everything; safe on a partly opened input and after a failure.
void page_input_close(PageInput& input);
