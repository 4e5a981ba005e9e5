#include "page_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A PNM image records no resolution: the PCX file gets the one asked for.
constexpr int kPnmBatch = 8;
constexpr int kDefaultDpi = 72;

PageKind sniff(const char* path, Failure& failure) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        fail(failure, "%s: cannot open: %s", path, std::strerror(errno));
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

// The resolution asked for, for an image that records none.
void use_requested_dpi(PageInput& input, const PageRequest& request) {
    input.dpi_x = request.dpi > 0 ? request.dpi : kDefaultDpi;
    input.dpi_y = request.dpi_y > 0 ? request.dpi_y : input.dpi_x;
}

} // namespace

void page_input_open(PageInput& input, const char* path, const PageRequest& request,
                     Failure& failure) {
    input.kind = sniff(path, failure);
    if (input.kind == PageKind::Pcx) {
        PcxRequest pcx;
        pcx.grey = request.grey;
        pcx.max_pixels = request.max_pixels;
        pcx_input_open(input.pcx, path, pcx, failure);
        input.width = input.pcx.width;
        input.height = input.pcx.height;
        input.channels = input.pcx.channels;
        use_requested_dpi(input, request);
        if (input.pcx.dpi_x > 0 && input.pcx.dpi_y > 0) {
            input.dpi_x = input.pcx.dpi_x;
            input.dpi_y = input.pcx.dpi_y;
        }
        input.row_bytes = input.pcx.row_bytes;
        input.batch = kPnmBatch;
        return;
    }
    if (input.kind == PageKind::Pnm) {
        PnmRequest pnm;
        pnm.grey = request.grey;
        pnm.max_pixels = request.max_pixels;
        pnm_input_open(input.pnm, path, pnm, failure);
        input.width = input.pnm.width;
        input.height = input.pnm.height;
        input.channels = input.pnm.channels;
        use_requested_dpi(input, request);
        input.row_bytes = input.pnm.row_bytes;
        input.batch = kPnmBatch;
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
