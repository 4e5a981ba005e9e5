#include "palette.h"

#include <algorithm>
#include <cstdlib>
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
    // One pass: each colour gets an entry in the order it first appears, each pixel that
    // entry (runs of one colour are looked up once).
    ColourTable& table = g_table;
    table = ColourTable();
    uint32_t colours[256];
    uint32_t last_key = 0;
    uint8_t last_entry = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t key = colour_at(pixels, i, channels) + 1;
        if (key != last_key) {
            const unsigned slot = table.find(key);
            if (table.keys[slot] == 0) {
                if (table.size == most)
                    return false;
                table.keys[slot] = key;
                table.entries[slot] = uint8_t(table.size);
                colours[table.size++] = key - 1;
            }
            last_key = key;
            last_entry = table.entries[slot];
        }
        indices[i] = last_entry;
    }

    // Ascending order: the same page always gives the same file.
    uint8_t order[256];
    for (int i = 0; i < table.size; ++i)
        order[i] = uint8_t(i);
    std::sort(order, order + table.size,
              [&colours](uint8_t a, uint8_t b) { return colours[a] < colours[b]; });
    uint8_t entry_of[256] = {};
    palette = Palette();
    palette.size = table.size;
    for (int i = 0; i < table.size; ++i) {
        const uint32_t colour = colours[order[i]];
        entry_of[order[i]] = uint8_t(i);
        palette.rgb[3 * i] = uint8_t(colour >> 16);
        palette.rgb[3 * i + 1] = uint8_t(colour >> 8);
        palette.rgb[3 * i + 2] = uint8_t(colour);
    }
    for (size_t i = 0; i < count; ++i)
        indices[i] = entry_of[indices[i]];
    return true;
}

namespace {

// The palette is chosen from at most about this many pixels: every n-th pixel of every n-th
// row. A page's colours are spread over large areas, and choosing from all of a page's two
// million pixels costs ten times as long for the same palette.
constexpr size_t kMostSampledPixels = 64 * 1024;
// libimagequant's speed, 1 (best) to 10 (fastest); pngquant's default is 4.
constexpr int kSpeed = 8;
constexpr int kDitherSpeed = 4;

// Nearest palette entry by squared RGB distance (what PSNR measures).
uint8_t nearest_entry(const Palette& palette, uint32_t colour) {
    const int r = int(colour >> 16), g = int((colour >> 8) & 0xFF), b = int(colour & 0xFF);
    int best = 0;
    int best_distance = 1 << 30;
    for (int i = 0; i < palette.size; ++i) {
        const int dr = r - palette.rgb[3 * i], dg = g - palette.rgb[3 * i + 1],
                  db = b - palette.rgb[3 * i + 2];
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    return uint8_t(best);
}

// Direct-mapped cache of colour -> entry: pages repeat their colours.
constexpr unsigned kCacheSlots = 1 << 16;
struct RemapCache {
    uint32_t keys[kCacheSlots]; // colour + 1; 0: empty
    uint8_t entries[kCacheSlots];
};
RemapCache g_cache;

void remap_nearest(const uint8_t* pixels, size_t count, int channels, const Palette& palette,
                   uint8_t* indices) {
    std::memset(g_cache.keys, 0, sizeof g_cache.keys);
    uint32_t last = 0;
    uint8_t last_entry = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t key = colour_at(pixels, i, channels) + 1;
        if (key != last) {
            const unsigned slot = (key * 2654435761u) >> 16;
            if (g_cache.keys[slot] != key) {
                g_cache.keys[slot] = key;
                g_cache.entries[slot] = nearest_entry(palette, key - 1);
            }
            last = key;
            last_entry = g_cache.entries[slot];
        }
        indices[i] = last_entry;
    }
}

// RGBA, as libimagequant takes them, of every step-th pixel of every step-th row.
uint8_t* sample(const uint8_t* pixels, int channels, int width, int height, int step,
                int& sampled_width, int& sampled_height) {
    sampled_width = (width + step - 1) / step;
    sampled_height = (height + step - 1) / step;
    uint8_t* out = static_cast<uint8_t*>(
        std::malloc(size_t(4) * size_t(sampled_width) * size_t(sampled_height)));
    if (!out)
        return nullptr;
    uint8_t* to = out;
    for (int y = 0; y < height; y += step) {
        for (int x = 0; x < width; x += step, to += 4) {
            const uint32_t colour =
                colour_at(pixels, size_t(y) * size_t(width) + size_t(x), channels);
            to[0] = uint8_t(colour >> 16);
            to[1] = uint8_t(colour >> 8);
            to[2] = uint8_t(colour);
            to[3] = 255;
        }
    }
    return out;
}

} // namespace

bool quantised_palette(const uint8_t* pixels, int channels, int width, int height, int most,
                       bool dither, Palette& palette, uint8_t* indices) {
    const size_t count = size_t(width) * size_t(height);
    // Dithering needs libimagequant's view of the whole image (where to dither, where not
    // to): only without it is the palette chosen from a sample, and faster.
    int step = 1;
    while (!dither && count / (size_t(step) * size_t(step)) > kMostSampledPixels)
        ++step;
    int sampled_width = width, sampled_height = height;
    // With step 1 this is the whole image as RGBA.
    uint8_t* sampled = sample(pixels, channels, width, height, step, sampled_width, sampled_height);
    if (!sampled)
        return false;

    liq_attr* attr = liq_attr_create();
    if (!attr) {
        std::free(sampled);
        return false;
    }
    liq_image* chooser = nullptr;
    liq_result* result = nullptr;
    bool done = liq_set_max_colors(attr, most) == LIQ_OK &&
                liq_set_speed(attr, dither ? kDitherSpeed : kSpeed) == LIQ_OK;
    if (done)
        chooser = liq_image_create_rgba(attr, sampled, sampled_width, sampled_height, 0);
    done = done && chooser && liq_image_quantize(chooser, attr, &result) == LIQ_OK;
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
    if (done && dither) {
        // Floyd-Steinberg onto the palette over the whole image.
        liq_set_dithering_level(result, 1.0f);
        done = liq_write_remapped_image(result, chooser, indices, count) == LIQ_OK;
        // The remapping may refine the palette: take it as written.
        const liq_palette* written = done ? liq_get_palette(result) : nullptr;
        for (unsigned i = 0; written && i < written->count; ++i) {
            palette.rgb[3 * i] = written->entries[i].r;
            palette.rgb[3 * i + 1] = written->entries[i].g;
            palette.rgb[3 * i + 2] = written->entries[i].b;
        }
    } else if (done) {
        remap_nearest(pixels, count, channels, palette, indices);
    }
    if (result)
        liq_result_destroy(result);
    if (chooser)
        liq_image_destroy(chooser);
    liq_attr_destroy(attr);
    std::free(sampled);
    return done;
}
