#include "jpeg_input.h"

#include <cerrno>
#include <cstring>

#include <jerror.h>

#include "jpeg_source.h"

namespace {

JpegInput::ErrorBridge& bridge(j_common_ptr info) {
    return *reinterpret_cast<JpegInput::ErrorBridge*>(info->err);
}

[[noreturn]] void report_fatal(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    fail(*bridge(info).failure, "%s: %s", bridge(info).path, text);
}

// Damaged data would silently turn into grey blocks; such a file is refused.
bool is_damage(int code) {
    switch (code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        return true;
    default:
        return false;
    }
}

void on_message(j_common_ptr info, int level) {
    if (level < 0 && is_damage(info->err->msg_code))
        report_fatal(info);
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

} // namespace

void jpeg_input_open(JpegInput& input, const char* path, Failure& failure) {
    input.file = std::fopen(path, "rb");
    if (!input.file)
        fail(failure, "%s: cannot open: %s", path, std::strerror(errno));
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
        break;
    case JCS_RGB:
    case JCS_YCbCr:
        info->out_color_space = JCS_RGB;
        break;
    default:
        fail(failure, "%s: unsupported JPEG colour space (%d components)", path,
             info->num_components);
    }
    if (info->saw_JFIF_marker) {
        input.dpi_x = density_to_dpi(info->density_unit, info->X_density);
        input.dpi_y = density_to_dpi(info->density_unit, info->Y_density);
    }

    jpeg_start_decompress(info);
    input.width = int(info->output_width);
    input.height = int(info->output_height);
    input.channels = input.cmyk ? 3 : info->output_components;
    input.row_bytes = size_t(info->output_width) * size_t(info->output_components);
    input.batch = info->rec_outbuf_height > 0 ? info->rec_outbuf_height : 1;
}

int jpeg_input_read(JpegInput& input, JSAMPROW* rows) {
    j_decompress_ptr info = &input.info;
    if (info->output_scanline >= info->output_height)
        return 0;
    const int count = int(jpeg_read_scanlines(info, rows, JDIMENSION(input.batch)));
    if (input.cmyk) {
        for (int i = 0; i < count; ++i)
            cmyk_to_rgb(rows[i], input.width, input.inverted_cmyk);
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
