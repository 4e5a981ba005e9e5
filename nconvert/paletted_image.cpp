#include "paletted_image.h"

#include <cstdlib>
#include <cstring>

#include "palette.h"

namespace {

// Bytes a pixel while the palette is chosen: the pixels, their RGBA copy for
// the quantiser (when it dithers) and their indices.
constexpr uint64_t kWorkingBytes = 3 + 4 + 1;

Palette g_palette; // kept off the writing thread's stack; one image at a time

} // namespace

void paletted_image_init(PalettedImage& image, int width, int height, int channels,
                         uint64_t memory_budget, Failure& failure) {
    image = PalettedImage{width, height, channels, 0, nullptr};
    const uint64_t count = uint64_t(width) * uint64_t(height);
    if (memory_budget && count * kWorkingBytes > memory_budget)
        fail(failure, "image too large for a palette (%dx%d)", width, height);
    image.pixels = static_cast<uint8_t*>(std::malloc(size_t(count) * size_t(channels)));
    if (!image.pixels)
        fail(failure, "out of memory");
}

void paletted_image_add_row(PalettedImage& image, const uint8_t* row) {
    if (image.rows == image.height)
        return;
    const size_t row_size = size_t(image.width) * size_t(image.channels);
    std::memcpy(image.pixels + row_size * size_t(image.rows++), row, row_size);
}

void paletted_image_write(PalettedImage& image, int colours, bool dither, bool packed,
                          PcxImage layout,
                          PcxWriter& writer, int fd, const char* path, Failure& failure) {
    const size_t count = size_t(image.width) * size_t(image.height);
    uint8_t* indices = static_cast<uint8_t*>(std::malloc(count ? count : 1));
    if (!indices)
        fail(failure, "%s: out of memory", path);
    Palette& palette = g_palette;
    if (!exact_palette(image.pixels, count, image.channels, colours, palette, indices)) {
        const bool chosen = quantised_palette(image.pixels, image.channels, image.width,
                                              image.height, colours, dither, palette, indices);
        if (!chosen) {
            std::free(indices);
            fail(failure, "%s: the palette could not be chosen (out of memory?)", path);
        }
    }

    layout.planes = colours == 16 && !packed ? 4 : 1;
    layout.bits = colours == 16 ? (packed ? 4 : 1) : 8;
    layout.palette = palette.rgb;
    // The writer fails by jumping away: `indices` is handed to the image to be freed.
    std::free(image.pixels);
    image.pixels = indices;
    pcx_writer_begin(writer, fd, path, layout, false, 50, failure);
    for (int y = 0; y < image.height; ++y)
        pcx_writer_row(writer, indices + size_t(y) * size_t(image.width));
    pcx_writer_end(writer);
}

void paletted_image_free(PalettedImage& image) {
    std::free(image.pixels);
    image.pixels = nullptr;
}
