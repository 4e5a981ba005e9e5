/*
 * Opens the converter's input according to its first bytes, then routes every call through
 * input.kind to the JPEG, PNM or PCX reader. page_input_open picks the reader, opens it, and
 * copies its size, channels, row bytes, batch and resolution into PageInput, so callers read only
 * those fields. page_input_read then hands out batches until it returns 0.
 */
#include "page_input.h"

#include "input_file.h"

#include <cstdio>

namespace {

// A PNM image records no resolution: the PCX file gets the one asked for.
constexpr int kPnmBatch = 8;
// This resolution is used for a PNM or PCX page when neither the request nor the file gives one.
constexpr int kDefaultDpi = 72;

// Reads at most three bytes. The two JPEG start bytes are checked first, then the PNM and PCX
// signature tests. An empty file, or any other start, goes to fail.
PageKind sniff(const char* path, Failure& failure) {
    std::FILE* file = open_input(path, failure);
    uint8_t head[3] = {};
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (got == 0)
        fail(failure, "%s: empty file", path);
    if (got >= 2 && head[0] == 0xFF && head[1] == 0xD8)
        return PageKind::Jpeg;
    if (pnm_signature(head, got))
        return PageKind::Pnm;
    if (pcx_signature(head, got))
        return PageKind::Pcx;
    fail(failure, "%s: not a JPEG, PNM or PCX image", path);
}

// What a PNM or PCX reader found, with the resolution asked for.
template <typename Reader>
void take_raster(PageInput& input, const Reader& reader, const PageRequest& request) {
    input.width = reader.width;
    input.height = reader.height;
    input.channels = reader.channels;
    input.row_bytes = reader.row_bytes;
    // PNM and PCX pages are both handed out kPnmBatch scanlines per read, so `rows` must have room
    // for that many.
    input.batch = kPnmBatch;
    // A -dpi of 300 with no Y gives 300x300, and no -dpi at all gives 72x72.
    input.dpi_x = request.dpi > 0 ? request.dpi : kDefaultDpi;
    input.dpi_y = request.dpi_y > 0 ? request.dpi_y : input.dpi_x;
}

} // namespace

void page_input_open(PageInput& input, const char* path, const PageRequest& request,
                     Failure& failure) {
    input.kind = sniff(path, failure);
    RasterRequest raster;
    raster.grey = request.grey;
    raster.max_pixels = request.max_pixels;
    if (input.kind == PageKind::Pcx) {
        pcx_input_open(input.pcx, path, raster, failure);
        take_raster(input, input.pcx, request);
        // A PCX file records its resolution; one that records none gets the one asked for.
        if (input.pcx.dpi_x > 0 && input.pcx.dpi_y > 0) {
            input.dpi_x = input.pcx.dpi_x;
            input.dpi_y = input.pcx.dpi_y;
        }
        return;
    }
    if (input.kind == PageKind::Pnm) {
        pnm_input_open(input.pnm, path, raster, failure);
        take_raster(input, input.pnm, request);
        return;
    }
    JpegRequest jpeg;
    jpeg.grey = request.grey;
    jpeg.memory_budget = request.memory_budget;
    jpeg.max_pixels = request.max_pixels;
    jpeg_input_open(input.jpeg, path, jpeg, failure);
    input.width = input.jpeg.width;
    input.height = input.jpeg.height;
    input.channels = input.jpeg.channels;
    input.dpi_x = input.jpeg.dpi_x;
    input.dpi_y = input.jpeg.dpi_y;
    input.row_bytes = input.jpeg.row_bytes;
    input.batch = input.jpeg.batch;
}

int page_input_read(PageInput& input, uint8_t** rows) {
    if (input.kind == PageKind::Pnm)
        return pnm_input_read(input.pnm, rows, input.batch);
    if (input.kind == PageKind::Pcx)
        return pcx_input_read(input.pcx, rows, input.batch);
    // Once no scanline remains, the JPEG decoder is finished, so the rest of the file is checked
    // before 0 is returned.
    const int count = jpeg_input_read(input.jpeg, rows);
    if (count == 0)
        jpeg_input_finish(input.jpeg);
    return count;
}

void page_input_close(PageInput& input) {
    pnm_input_close(input.pnm);
    pcx_input_close(input.pcx);
    jpeg_input_close(input.jpeg);
}
