#include "palette.h"

#include <algorithm>
#include <cstring>

#include <libimagequant.h>

namespace {

// Open addressing over 24-bit colours; a key is the colour plus one, 0 is free.
// 1024 slots keep a table of at most 256 colours a quarter full.
constexpr unsigned kSlots = 1024;

struct ColourTable {
    uint32_t keys[kSlots] = {};
    uint8_t entries[kSlots] = {};
    int size = 0;

    static unsigned slot_of(uint32_t key) { return (key * 2654435761u) >> 22; }

    // The slot holding `key`, or the free one where it belongs.
    unsigned find(uint32_t key) const {
        unsigned slot = slot_of(key);
        while (keys[slot] != 0 && keys[slot] != key)
            slot = (slot + 1) & (kSlots - 1);
        return slot;
    }
};

inline uint32_t colour_at(const uint8_t* pixels, size_t i, int channels) {
    if (channels == 1)
        return uint32_t(pixels[i]) * 0x010101u;
    const uint8_t* p = pixels + 3 * i;
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// Large for a thread's stack; one image is converted at a time.
ColourTable g_table;

} // namespace

bool exact_palette(const uint8_t* pixels, size_t count, int channels, int most, Palette& palette,
                   uint8_t* indices) {
    ColourTable& table = g_table;
    table = ColourTable();
    uint32_t colours[256];
    uint32_t last_key = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t key = colour_at(pixels, i, channels) + 1;
        if (key == last_key)
            continue;
        last_key = key;
        const unsigned slot = table.find(key);
        if (table.keys[slot] == 0) {
            if (table.size == most)
                return false;
            table.keys[slot] = key;
            colours[table.size++] = key - 1;
        }
    }

    // Ascending order: the same page always gives the same file.
    std::sort(colours, colours + table.size);
    palette = Palette();
    palette.size = table.size;
    for (int i = 0; i < table.size; ++i) {
        palette.rgb[3 * i] = uint8_t(colours[i] >> 16);
        palette.rgb[3 * i + 1] = uint8_t(colours[i] >> 8);
        palette.rgb[3 * i + 2] = uint8_t(colours[i]);
        table.entries[table.find(colours[i] + 1)] = uint8_t(i);
    }
    for (size_t i = 0; i < count; ++i)
        indices[i] = table.entries[table.find(colour_at(pixels, i, channels) + 1)];
    return true;
}

bool quantised_palette(const uint8_t* rgba, int width, int height, int most, bool dither,
                       Palette& palette, uint8_t* indices) {
    liq_attr* attr = liq_attr_create();
    if (!attr)
        return false;
    liq_image* image = nullptr;
    liq_result* result = nullptr;
    bool done = liq_set_max_colors(attr, most) == LIQ_OK;
    if (done)
        image = liq_image_create_rgba(attr, rgba, width, height, 0);
    done = done && image && liq_image_quantize(image, attr, &result) == LIQ_OK;
    if (done) {
        liq_set_dithering_level(result, dither ? 1.0f : 0.0f);
        done = liq_write_remapped_image(result, image, indices, size_t(width) * size_t(height)) ==
               LIQ_OK;
    }
    if (done) {
        const liq_palette* chosen = liq_get_palette(result);
        palette = Palette();
        palette.size = int(chosen->count);
        for (unsigned i = 0; i < chosen->count; ++i) {
            palette.rgb[3 * i] = chosen->entries[i].r;
            palette.rgb[3 * i + 1] = chosen->entries[i].g;
            palette.rgb[3 * i + 2] = chosen->entries[i].b;
        }
    }
    if (result)
        liq_result_destroy(result);
    if (image)
        liq_image_destroy(image);
    liq_attr_destroy(attr);
    return done;
}
