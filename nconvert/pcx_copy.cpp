#include "pcx_copy.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

// Follows the coding of the lines a piece at a time, checking that they are coded as this
// converter codes them: every plane line on its own (no run reaching into the next, no
// empty run), its padding (the bytes past the image's width) zero.
struct LineCheck {
    size_t line = 0;  // bytes in a plane line
    size_t width = 0; // of them, pixels
    long lines_left = 0;
    size_t filled = 0;     // of the current plane line
    bool run_code = false; // the last byte was a run's count; its value comes next
    size_t run = 0;

    // Checks `data`; returns how many of its bytes belong to the lines (all of them until
    // the last line is complete), or -1 when they are not coded so.
    long follow(const uint8_t* data, size_t size) {
        size_t at = 0;
        while (at < size && lines_left > 0) {
            const uint8_t byte = data[at++];
            size_t count = 1;
            if (run_code) {
                run_code = false;
                count = run;
            } else if ((byte & 0xC0) == 0xC0) {
                run = byte & 0x3F;
                run_code = true;
                continue;
            }
            if (count == 0 || count > line - filled || (byte != 0 && filled + count > width))
                return -1;
            filled += count;
            if (filled == line) {
                filled = 0;
                --lines_left;
            }
        }
        return long(at);
    }
};

// Puts the output back to empty and the input back to its first line.
bool start_over(PcxInput& input, long start, AtomicFile& output) {
    return ::ftruncate(output.fd, 0) == 0 && ::lseek(output.fd, 0, SEEK_SET) == 0 &&
           std::fseek(input.file, start, SEEK_SET) == 0;
}

} // namespace

bool pcx_copy_coded_lines(PcxInput& input, const PcxImage& image, AtomicFile& output,
                          Failure& failure) {
    if (input.planes != 3 || input.bits != 8 || !input.rle || image.planes != 3 ||
        image.bits != 8 || !image.rle || image.palette ||
        input.bytes_per_line != pcx_bytes_per_line(image) || input.buffered != 0)
        return false;
    const long start = std::ftell(input.file);
    if (start < 0)
        return false;
    uint8_t header[kPcxHeaderSize];
    pcx_header(image, header);
    write_all(output.fd, header, sizeof header, output.path, failure);
    // The lines go through the input's own buffer as they are checked.
    LineCheck check;
    check.line = size_t(input.bytes_per_line);
    check.width = size_t(input.width);
    check.lines_left = long(input.height) * input.planes;
    while (check.lines_left > 0) {
        const size_t got = std::fread(input.buffer, 1, kPcxReadBuffer, input.file);
        const long used = got > 0 ? check.follow(input.buffer, got) : -1;
        if (used < 0) {
            // Cut short, or coded otherwise: decoded and coded again, which says which.
            if (!start_over(input, start, output))
                fail_writing(failure, "%s: cannot write: %s", output.path, std::strerror(errno));
            return false;
        }
        write_all(output.fd, input.buffer, size_t(used), output.path, failure);
    }
    return true;
}
