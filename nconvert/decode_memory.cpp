#include "decode_memory.h"

namespace {

uint64_t round_up(uint64_t value, uint64_t multiple) {
    return (value + multiple - 1) / multiple * multiple;
}

uint64_t blocks(uint64_t pixels, int sampling, int max_sampling) {
    const uint64_t samples =
        (pixels * uint64_t(sampling) + uint64_t(max_sampling) - 1) / uint64_t(max_sampling);
    return round_up((samples + DCTSIZE - 1) / DCTSIZE, uint64_t(sampling));
}

} // namespace

DecodeMemory decode_memory(j_decompress_ptr info) {
    DecodeMemory memory{0, 0};
    // A progressive image, or one whose components come in separate scans,
    // is read whole into coefficient arrays before the first scanline.
    if (jpeg_has_multiple_scans(info)) {
        for (int c = 0; c < info->num_components; ++c) {
            const jpeg_component_info& component = info->comp_info[c];
            memory.coefficients +=
                blocks(info->image_width, component.h_samp_factor, info->max_h_samp_factor) *
                blocks(info->image_height, component.v_samp_factor, info->max_v_samp_factor) *
                sizeof(JBLOCK);
        }
    }
    // Every other buffer holds a few block rows of the full width: decoded
    // blocks, upsampling context, colour conversion and the queue to the writer.
    const uint64_t width = round_up(info->image_width, uint64_t(DCTSIZE * info->max_h_samp_factor));
    memory.rows = width * uint64_t(info->num_components) * 256 + (uint64_t(4) << 20);
    return memory;
}
