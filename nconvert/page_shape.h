// What the converter does to a whole page before it is coded: a turn, the white it is
// centred on (a size asked for) and the trimming of white margins. These need the whole
// page, so a page that is shaped is gathered in memory first.
#pragma once

#include <cstdint>

#include "failure.h"
#include "options.h"

struct ShapedPage {
    int width = 0;
    int height = 0;
    int channels = 0; // 1 (grey) or 3 (RGB)
    int dpi_x = 72;
    int dpi_y = 72;
    uint8_t* pixels = nullptr; // rows top to bottom, width * channels bytes each
};

// True when the options change a page of this size and resolution: a turn that turns it,
// a canvas of another size, trimming. A page they leave as it is is converted as read (its
// coded lines kept), as without them.
bool page_shape_changes(const Options& options, int width, int height, int dpi_x, int dpi_y);

// Room for the whole page; fails through `failure` past the memory budget.
void shaped_page_init(ShapedPage& page, int width, int height, int channels, int dpi_x,
                      int dpi_y, uint64_t memory_budget, Failure& failure);
uint8_t* shaped_page_row(ShapedPage& page, int y);

// Turns the page, centres it on white of the -canvas size and trims its white margins, in
// that order. A pixel is white when every channel is 255; `white_from` > 0 makes a grey
// pixel white from that level on (-mono's cut). Fails through `failure` when out of memory.
void shape_page(ShapedPage& page, const Options& options, int white_from, Failure& failure);

void shaped_page_free(ShapedPage& page);
