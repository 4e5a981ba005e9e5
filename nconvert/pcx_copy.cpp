#include "pcx_copy.h"

#include "pcx_line_check.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

// Puts the output back to empty and the input back to its first line.
bool start_over(PcxInput& input, long start, AtomicFile& output) {
    return ::ftruncate(output.fd, 0) == 0 && ::lseek(output.fd, 0, SEEK_SET) == 0 &&
           std::fseek(input.file, start, SEEK_SET) == 0;
}

// Lines that could be kept: 24-bit, coded, as long as the output's.
bool copyable(const PcxInput& input, const PcxImage& image) {
    return input.planes == 3 && input.bits == 8 && input.rle && image.planes == 3 &&
           image.bits == 8 && image.rle && !image.palette &&
           input.bytes_per_line == pcx_bytes_per_line(image) && input.buffered == 0;
}

// The check of the input's coded lines.
LineCheck line_check_for(const PcxInput& input) {
    return LineCheck(size_t(input.bytes_per_line), size_t(input.width),
                     long(input.height) * input.planes);
}

} // namespace

bool pcx_copy_coded_lines(PcxInput& input, const PcxImage& image, AtomicFile& output,
                          Failure& failure) {
    if (!copyable(input, image))
        return false;
    const long start = std::ftell(input.file);
    if (start < 0)
        return false;
    uint8_t header[kPcxHeaderSize];
    pcx_header(image, header);
    write_all(output.fd, header, sizeof header, output.path, failure);
    // The lines go through the input's own buffer as they are checked.
    LineCheck check = line_check_for(input);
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

bool pcx_input_is_output(PcxInput& input, const PcxImage& image) {
    if (!copyable(input, image))
        return false;
    const long start = std::ftell(input.file);
    uint8_t header[kPcxHeaderSize];
    pcx_header(image, header);
    uint8_t read[kPcxHeaderSize];
    if (start != long(kPcxHeaderSize) || std::fseek(input.file, 0, SEEK_SET) != 0 ||
        std::fread(read, 1, sizeof read, input.file) != sizeof read ||
        std::memcmp(read, header, sizeof header) != 0) {
        std::fseek(input.file, start, SEEK_SET);
        return false;
    }
    LineCheck check = line_check_for(input);
    bool same;
    for (;;) {
        const size_t got = std::fread(input.buffer, 1, kPcxReadBuffer, input.file);
        if (check.lines_left == 0) {
            same = got == 0; // nothing after the lines
            break;
        }
        // Cut short, coded otherwise, or followed by more bytes.
        if (got == 0 || check.follow(input.buffer, got) != long(got)) {
            same = false;
            break;
        }
    }
    std::fseek(input.file, start, SEEK_SET);
    return same;
}
