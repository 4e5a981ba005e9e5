/*
 * Holds a whole page in one malloc'd buffer and reshapes it: a clockwise turn, centring on a white
 * canvas, then trimming of white margins. The caller sizes the buffer with shaped_page_init, fills
 * it row by row through shaped_page_row, calls shape_page and releases it with shaped_page_free.
 * Each step builds a new buffer, and replace_pixels frees the old one and swaps in the new, so
 * width, height and pixels keep describing the same image. page_shape_changes predicts from size
 * and resolution alone whether shape_page would alter anything.
 */
#include "page_shape.h"

#include <cstdlib>
#include <cstring>

namespace {

size_t bytes_of(int width, int height, int channels) {
    return size_t(width) * size_t(height) * size_t(channels);
}

uint8_t* allocate(size_t size, Failure& failure) {
    // Asking for at least one byte keeps an empty page from looking like an allocation failure,
    // since malloc of 0 may return null.
    uint8_t* memory = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (!memory)
        fail(failure, "out of memory");
    return memory;
}

void replace_pixels(ShapedPage& page, uint8_t* pixels, int width, int height) {
    std::free(page.pixels);
    page.pixels = pixels;
    page.width = width;
    page.height = height;
}

// Clockwise by `degrees` (90, 180 or 270).
void turn(ShapedPage& page, int degrees, Failure& failure) {
    const int w = page.width, h = page.height, c = page.channels;
    const bool quarter = degrees != 180;
    const int out_w = quarter ? h : w;
    const int out_h = quarter ? w : h;
    // A turned page has the same pixel count, so the input size serves. For a 3x2 page turned 90,
    // pixel (0,0) lands at column 1, row 0 of the 2x3 result, which moves top-left to top-right.
    uint8_t* out = allocate(bytes_of(w, h, c), failure);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = page.pixels + size_t(y) * size_t(w) * size_t(c);
        for (int x = 0; x < w; ++x) {
            int ox, oy;
            if (degrees == 90) {
                ox = h - 1 - y;
                oy = x;
            } else if (degrees == 180) {
                ox = w - 1 - x;
                oy = h - 1 - y;
            } else {
                ox = y;
                oy = w - 1 - x;
            }
            std::memcpy(out + (size_t(oy) * size_t(out_w) + size_t(ox)) * size_t(c),
                        row + size_t(x) * size_t(c), size_t(c));
        }
    }
    replace_pixels(page, out, out_w, out_h);
    // A quarter turn swaps the axes, so the two resolutions swap with them.
    if (quarter) {
        const int dpi = page.dpi_x;
        page.dpi_x = page.dpi_y;
        page.dpi_y = dpi;
    }
}

// The part of the page from (left, top), width x height, with white where it lies off the
// page.
void reframe(ShapedPage& page, int left, int top, int width, int height, Failure& failure) {
    const int c = page.channels;
    uint8_t* out = allocate(bytes_of(width, height, c), failure);
    // The buffer starts all white, so rows and columns lying off the page need no copying.
    std::memset(out, 0xFF, bytes_of(width, height, c));
    // x0..x1 is the column span that lies on the page. Centring a 100-wide page on a 120 canvas
    // gives left -10, so x0 is 0, x1 is 100, and the copy goes to output column 10.
    const int x0 = left < 0 ? 0 : left;
    const int x1 = left + width < page.width ? left + width : page.width;
    for (int y = 0; y < height; ++y) {
        const int source_y = top + y;
        if (source_y < 0 || source_y >= page.height || x1 <= x0)
            continue;
        std::memcpy(out + (size_t(y) * size_t(width) + size_t(x0 - left)) * size_t(c),
                    page.pixels + (size_t(source_y) * size_t(page.width) + size_t(x0)) * size_t(c),
                    size_t(x1 - x0) * size_t(c));
    }
    replace_pixels(page, out, width, height);
}

bool is_white(const uint8_t* pixel, int channels, int white_from) {
    if (channels == 1)
        return white_from > 0 ? pixel[0] >= white_from : pixel[0] == 255;
    return pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255;
}

void trim(ShapedPage& page, int margin, int white_from, Failure& failure) {
    const int c = page.channels;
    int left = page.width, right = -1, top = page.height, bottom = -1;
    for (int y = 0; y < page.height; ++y) {
        const uint8_t* row = page.pixels + size_t(y) * size_t(page.width) * size_t(c);
        int first = -1, last = -1;
        for (int x = 0; x < page.width; ++x)
            if (!is_white(row + size_t(x) * size_t(c), c, white_from)) {
                first = x;
                break;
            }
        if (first < 0)
            continue;
        for (int x = page.width - 1; x >= first; --x)
            if (!is_white(row + size_t(x) * size_t(c), c, white_from)) {
                last = x;
                break;
            }
        left = first < left ? first : left;
        right = last > right ? last : right;
        top = y < top ? y : top;
        bottom = y;
    }
    // right is still -1 only when every row was white. The middle pixel is then written as pure
    // white, since white_from may have counted a lighter grey as white.
    if (right < 0) {
        // Nothing but white: one white dot in the middle stands for the page.
        left = right = page.width / 2;
        top = bottom = page.height / 2;
        std::memset(page.pixels + (size_t(top) * size_t(page.width) + size_t(left)) * size_t(c),
                    0xFF, size_t(c));
    }
    // The margin may reach past the page, and reframe fills that part with white. A box 10 wide
    // with margin 5 becomes 20 wide.
    reframe(page, left - margin, top - margin, right - left + 1 + 2 * margin,
            bottom - top + 1 + 2 * margin, failure);
}

// The turn for -rotate auto: a quarter when the page, measured in inches, is landscape
// and portrait is wanted, or the other way round.
int automatic_turn(const ShapedPage& page, bool landscape_wanted) {
    // Compares width/dpi_x with height/dpi_y without dividing. For 1700x2200 at 200 dpi, across is
    // 340000 and down is 440000, so the page is portrait, and the turn is 90 if landscape is
    // wanted. Only 0 or 90 is ever returned.
    const uint64_t across = uint64_t(page.width) * uint64_t(page.dpi_y);
    const uint64_t down = uint64_t(page.height) * uint64_t(page.dpi_x);
    if (across == down)
        return 0;
    return (across > down) != landscape_wanted ? 90 : 0;
}

} // namespace

bool page_shape_changes(const Options& options, int width, int height, int dpi_x, int dpi_y) {
    if (options.rotate != 0 || options.trim >= 0)
        return true;
    int turn_degrees = 0;
    if (options.rotate_auto != RotateAuto::None) {
        // automatic_turn reads only size and resolution, so a page without pixels serves.
        const ShapedPage page{width, height, 0, dpi_x, dpi_y, nullptr};
        turn_degrees = automatic_turn(page, options.rotate_auto == RotateAuto::Landscape);
    }
    if (turn_degrees != 0)
        return true;
    return options.canvas_width > 0 &&
           (width != options.canvas_width || height != options.canvas_height);
}

void shaped_page_init(ShapedPage& page, int width, int height, int channels, int dpi_x,
                      int dpi_y, uint64_t memory_budget, Failure& failure) {
    page = ShapedPage{width, height, channels, dpi_x, dpi_y, nullptr};
    // The page, and its turned or framed copy beside it for a moment.
    const uint64_t bytes = 2 * uint64_t(bytes_of(width, height, channels));
    // A budget of 0 sets no limit.
    if (memory_budget && bytes > memory_budget)
        fail(failure, "image too large to turn or trim (%dx%d)", width, height);
    page.pixels = allocate(bytes_of(width, height, channels), failure);
}

uint8_t* shaped_page_row(ShapedPage& page, int y) {
    return page.pixels + size_t(y) * size_t(page.width) * size_t(page.channels);
}

void shape_page(ShapedPage& page, const Options& options, int white_from, Failure& failure) {
    int degrees = options.rotate;
    // -rotate auto replaces any degrees given by -rotate.
    if (options.rotate_auto != RotateAuto::None)
        degrees = automatic_turn(page, options.rotate_auto == RotateAuto::Landscape);
    if (degrees != 0)
        turn(page, degrees, failure);
    if (options.canvas_width > 0 &&
        (page.width != options.canvas_width || page.height != options.canvas_height)) {
        const int w = options.canvas_width, h = options.canvas_height;
        // A canvas smaller than the page crops it evenly from both sides. Trimming runs afterwards
        // and can cut the canvas's white away again.
        reframe(page, (page.width - w) / 2, (page.height - h) / 2, w, h, failure);
    }
    if (options.trim >= 0)
        trim(page, options.trim, white_from, failure);
}

void shaped_page_free(ShapedPage& page) {
    std::free(page.pixels);
    // The pointer is nulled so that freeing twice is harmless.
    page.pixels = nullptr;
}
