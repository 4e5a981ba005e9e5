#include "page_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A PNM image records no resolution: the PCX file gets the one asked for.
constexpr int kPnmBatch = 8;
constexpr int kDefaultDpi = 72;

enum class Kind { Jpeg, Pnm };

Kind sniff(const char* path, Failure& failure) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        fail(failure, "%s: cannot open: %s", path, std::strerror(errno));
    uint8_t head[3] = {};
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (got == 0)
        fail(failure, "%s: empty file", path);
    if (got >= 2 && head[0] == 0xFF && head[1] == 0xD8)
        return Kind::Jpeg;
    if (pnm_signature(head, got))
        return Kind::Pnm;
    fail(failure, "%s: not a JPEG or PNM image", path);
}

} // namespace

void page_input_open(PageInput& input, const char* path, const PageRequest& request,
                     Failure& failure) {
    if (sniff(path, failure) == Kind::Pnm) {
        input.is_pnm = true;
        PnmRequest pnm;
        pnm.grey = request.grey;
        pnm.max_pixels = request.max_pixels;
        pnm_input_open(input.pnm, path, pnm, failure);
        input.width = input.pnm.width;
        input.height = input.pnm.height;
        input.channels = input.pnm.channels;
        input.dpi_x = input.dpi_y = request.dpi > 0 ? request.dpi : kDefaultDpi;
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
    if (input.is_pnm)
        return pnm_input_read(input.pnm, rows, input.batch);
    const int count = jpeg_input_read(input.jpeg, rows);
    if (count == 0)
        jpeg_input_finish(input.jpeg);
    return count;
}

void page_input_close(PageInput& input) {
    pnm_input_close(input.pnm);
    jpeg_input_close(input.jpeg);
}
