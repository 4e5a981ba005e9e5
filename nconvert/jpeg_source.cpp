#include "jpeg_source.h"

#include <jerror.h>

namespace {

constexpr size_t kChunkSize = size_t(1) << 16;
// Below the 512 bytes (times the blocks of a unit) from which libjpeg-turbo
// takes its unchecked fast path; handing out more saves nothing measurable.
constexpr size_t kWindow = 511;

struct Source {
    jpeg_source_mgr manager; // must stay first: libjpeg only knows this part
    std::FILE* file;
    JOCTET* buffer;
    const JOCTET* next; // first byte of the chunk not yet handed to libjpeg
    size_t left;        // bytes of the chunk from `next` on
    bool started;
};

void init_source(j_decompress_ptr info) {
    reinterpret_cast<Source*>(info->src)->started = false;
}

boolean fill_input_buffer(j_decompress_ptr info) {
    Source* source = reinterpret_cast<Source*>(info->src);
    if (source->left == 0) {
        size_t got = std::fread(source->buffer, 1, kChunkSize, source->file);
        if (got == 0) {
            if (!source->started)
                ERREXIT(info, JERR_INPUT_EMPTY);
            WARNMS(info, JWRN_JPEG_EOF);
            // An end marker lets libjpeg finish cleanly when warnings are allowed.
            source->buffer[0] = 0xFF;
            source->buffer[1] = JPEG_EOI;
            got = 2;
        }
        source->next = source->buffer;
        source->left = got;
    }
    const size_t handed = source->left < kWindow ? source->left : kWindow;
    source->manager.next_input_byte = source->next;
    source->manager.bytes_in_buffer = handed;
    source->next += handed;
    source->left -= handed;
    source->started = true;
    return TRUE;
}

void skip_input_data(j_decompress_ptr info, long count) {
    jpeg_source_mgr* manager = info->src;
    if (count <= 0)
        return;
    while (count > long(manager->bytes_in_buffer)) {
        count -= long(manager->bytes_in_buffer);
        fill_input_buffer(info);
    }
    manager->next_input_byte += count;
    manager->bytes_in_buffer -= size_t(count);
}

void term_source(j_decompress_ptr) {}

} // namespace

void jpeg_large_buffer_src(j_decompress_ptr info, std::FILE* file) {
    const j_common_ptr common = reinterpret_cast<j_common_ptr>(info);
    auto* source =
        static_cast<Source*>((*info->mem->alloc_small)(common, JPOOL_PERMANENT, sizeof(Source)));
    source->buffer =
        static_cast<JOCTET*>((*info->mem->alloc_large)(common, JPOOL_PERMANENT, kChunkSize));
    source->file = file;
    source->next = source->buffer;
    source->left = 0;
    source->started = false;
    source->manager.init_source = init_source;
    source->manager.fill_input_buffer = fill_input_buffer;
    source->manager.skip_input_data = skip_input_data;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = term_source;
    source->manager.bytes_in_buffer = 0;
    source->manager.next_input_byte = nullptr;
    info->src = &source->manager;
}
