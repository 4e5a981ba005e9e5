// Streaming JPEG decoder: hands out a few RGB or grey scanlines at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

#include "failure.h"

struct JpegInput {
    struct ErrorBridge {
        jpeg_error_mgr manager; // must stay first: libjpeg only knows this part
        Failure* failure;
        const char* path;
    };

    jpeg_decompress_struct info;
    ErrorBridge error;
    bool created = false;
    std::FILE* file = nullptr;

    int width = 0;
    int height = 0;
    int channels = 0; // 1 (grey) or 3 (RGB) in the rows handed out
    int dpi_x = 72;
    int dpi_y = 72;

    size_t row_bytes = 0; // room a scanline needs while decoding (4 bytes a pixel for CMYK)
    int batch = 1;        // scanlines decoded per read
    bool cmyk = false;
    bool inverted_cmyk = false;
    bool cmyk_to_grey = false; // libjpeg cannot: done here after the RGB step
};

struct JpegRequest {
    bool grey = false;          // luma of a colour image, the image itself if grey
    uint64_t memory_budget = 0; // decoding that needs more is refused; 0: no limit
    uint64_t max_pixels = 0;    // 0: no limit
};

// Opens `path` and reads up to the first scanline; fails through `failure`.
// Any sign of damaged data met while decoding fails as well.
void jpeg_input_open(JpegInput& input, const char* path, const JpegRequest& request,
                     Failure& failure);

// Decodes up to input.batch scanlines into rows[0..], each input.row_bytes
// long; returns how many (0 once the image is complete).
int jpeg_input_read(JpegInput& input, JSAMPROW* rows);

// Checks the rest of the file after the last scanline.
void jpeg_input_finish(JpegInput& input);

// Releases everything; safe on a partly opened input and after a failure.
void jpeg_input_close(JpegInput& input);
