#include "jpeg_input.h"

#include <jerror.h>

#include "decode_memory.h"
#include "input_file.h"
#include "jpeg_source.h"
#include "luma.h"

namespace {

JpegInput::ErrorBridge& bridge(j_common_ptr info) {
    return *reinterpret_cast<JpegInput::ErrorBridge*>(info->err);
}

[[noreturn]] void report_fatal(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    fail(*bridge(info).failure, "%s: %s", bridge(info).path, text);
}

// Warnings that say nothing about the pixels. Every other warning means
// damaged data, which libjpeg would silently turn into grey or shifted
// blocks: such a file is refused.
bool is_harmless(int code) {
    switch (code) {
    case JWRN_ADOBE_XFORM: // unknown colour transform code: the usual one is assumed
    case JWRN_JFIF_MAJOR:  // newer JFIF revision
    case JWRN_BOGUS_ICC:   // colour profile, never used here
        return true;
    default:
        return false;
    }
}

void on_message(j_common_ptr info, int level) {
    if (level >= 0 || is_harmless(info->err->msg_code))
        return;
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    fail(*bridge(info).failure, "%s: damaged JPEG data (%s)", bridge(info).path, text);
}

void on_output_message(j_common_ptr) {}

// JFIF density to dots per inch; 72 when the file gives no physical size.
int density_to_dpi(int unit, int density) {
    if (density <= 0 || (unit != 1 && unit != 2))
        return 72;
    const int dpi = unit == 1 ? density : (density * 254 + 50) / 100; // from dots per cm
    return dpi < 65535 ? dpi : 65535;
}

// CMYK scanline (4 bytes a pixel) to RGB in place. Adobe writers store the
// inks inverted, so there a stored value is already "how much light".
void cmyk_to_rgb(JSAMPROW row, int width, bool inverted) {
    const JSAMPLE* src = row;
    JSAMPLE* dst = row;
    for (int x = 0; x < width; ++x, src += 4, dst += 3) {
        unsigned c = src[0], m = src[1], y = src[2], k = src[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        dst[0] = JSAMPLE((c * k + 127) / 255);
        dst[1] = JSAMPLE((m * k + 127) / 255);
        dst[2] = JSAMPLE((y * k + 127) / 255);
    }
}

uint64_t megabytes(uint64_t bytes) {
    return (bytes + (uint64_t(1) << 20) - 1) >> 20;
}

// Refuses, before anything large is allocated, an image whose decoding
// would need more memory than allowed.
void check_limits(j_decompress_ptr info, const char* path, const JpegRequest& request,
                  Failure& failure) {
    const uint64_t pixels = uint64_t(info->image_width) * info->image_height;
    if (request.max_pixels && pixels > request.max_pixels)
        fail(failure, "%s: image too large (%ux%u)", path, info->image_width, info->image_height);
    // PCX stores the last column and row in 16 bits, and bytes per line too.
    if (info->image_width > 65534 || info->image_height > 65535)
        fail(failure, "%s: image too large for PCX (%ux%u)", path, info->image_width,
             info->image_height);
    if (!request.memory_budget)
        return;
    const DecodeMemory need = decode_memory(info);
    if (need.total() > request.memory_budget)
        fail(failure,
             "%s: decoding this %ux%u %s image would need about %llu MB of memory, more than the "
             "%llu MB allowed",
             path, info->image_width, info->image_height,
             info->progressive_mode ? "progressive"
             : need.coefficients    ? "multi-scan"
                                    : "JPEG",
             static_cast<unsigned long long>(megabytes(need.total())),
             static_cast<unsigned long long>(megabytes(request.memory_budget)));
    // A backstop for whatever the estimate misses: libjpeg then fails
    // instead of allocating more for its whole-image arrays.
    info->mem->max_memory_to_use = long(request.memory_budget);
}

} // namespace

void jpeg_input_open(JpegInput& input, const char* path, const JpegRequest& request,
                     Failure& failure) {
    input.file = open_input(path, failure);
    std::setvbuf(input.file, nullptr, _IONBF, 0); // the jpeg source buffers

    j_decompress_ptr info = &input.info;
    info->err = jpeg_std_error(&input.error.manager);
    input.error.manager.error_exit = report_fatal;
    input.error.manager.emit_message = on_message;
    input.error.manager.output_message = on_output_message;
    input.error.failure = &failure;
    input.error.path = path;
    jpeg_create_decompress(info);
    input.created = true;
    jpeg_large_buffer_src(info, input.file);
    jpeg_read_header(info, TRUE);

    switch (info->jpeg_color_space) {
    case JCS_GRAYSCALE:
        info->out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        info->out_color_space = JCS_CMYK;
        input.cmyk = true;
        input.inverted_cmyk = info->saw_Adobe_marker;
        input.cmyk_to_grey = request.grey;
        break;
    case JCS_RGB:
    case JCS_YCbCr:
        // For grey, libjpeg keeps the luma and skips decoding the colour.
        info->out_color_space = request.grey ? JCS_GRAYSCALE : JCS_RGB;
        break;
    default:
        fail(failure, "%s: unsupported JPEG colour space (%d components)", path,
             info->num_components);
    }
    if (info->saw_JFIF_marker) {
        input.dpi_x = density_to_dpi(info->density_unit, info->X_density);
        input.dpi_y = density_to_dpi(info->density_unit, info->Y_density);
    }

    check_limits(info, path, request, failure);

    jpeg_start_decompress(info);
    input.width = int(info->output_width);
    input.height = int(info->output_height);
    input.channels = input.cmyk_to_grey ? 1 : input.cmyk ? 3 : info->output_components;
    input.row_bytes = size_t(info->output_width) * size_t(info->output_components);
    input.batch = info->rec_outbuf_height > 0 ? info->rec_outbuf_height : 1;
}

int jpeg_input_read(JpegInput& input, JSAMPROW* rows) {
    j_decompress_ptr info = &input.info;
    if (info->output_scanline >= info->output_height)
        return 0;
    const int count = int(jpeg_read_scanlines(info, rows, JDIMENSION(input.batch)));
    if (input.cmyk) {
        for (int i = 0; i < count; ++i) {
            cmyk_to_rgb(rows[i], input.width, input.inverted_cmyk);
            if (input.cmyk_to_grey)
                rgb_to_luma(rows[i], input.width);
        }
    }
    return count;
}

void jpeg_input_finish(JpegInput& input) {
    jpeg_finish_decompress(&input.info);
}

void jpeg_input_close(JpegInput& input) {
    if (input.created) {
        jpeg_destroy_decompress(&input.info);
        input.created = false;
    }
    if (input.file) {
        std::fclose(input.file);
        input.file = nullptr;
    }
}
