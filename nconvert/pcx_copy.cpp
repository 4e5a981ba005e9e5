#include "pcx_copy.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Coded pages beyond this are decoded the usual way, a few scanlines at a time.
constexpr uint64_t kLargestCopy = uint64_t(256) << 20;

// The length of the coded lines at the start of `data` when they are coded as this
// converter codes them: every plane line on its own (no run reaching into the next, no
// empty run), its padding (the bytes past `width`) zero. 0 when they are not.
size_t coded_lines_length(const uint8_t* data, size_t size, int height, int planes, size_t line,
                          size_t width) {
    size_t at = 0;
    for (long lines = long(height) * planes; lines > 0; --lines) {
        size_t filled = 0;
        while (filled < line) {
            if (at >= size)
                return 0;
            const uint8_t code = data[at++];
            size_t count = 1;
            uint8_t value = code;
            if ((code & 0xC0) == 0xC0) {
                if (at >= size)
                    return 0;
                count = code & 0x3F;
                value = data[at++];
            }
            if (count == 0 || count > line - filled || (value != 0 && filled + count > width))
                return 0;
            filled += count;
        }
    }
    return at;
}

void write_all(int fd, const uint8_t* at, size_t left, const char* path, Failure& failure) {
    while (left > 0) {
        const ssize_t written = ::write(fd, at, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail_writing(failure, "%s: cannot write: %s", path,
                         written < 0 ? std::strerror(errno) : "no space left");
        at += written;
        left -= size_t(written);
    }
}

} // namespace

bool pcx_copy_coded_lines(PcxInput& input, const PcxImage& image, AtomicFile& output,
                          Failure& failure) {
    if (input.planes != 3 || input.bits != 8 || !input.rle || image.planes != 3 ||
        image.bits != 8 || !image.rle || image.palette ||
        input.bytes_per_line != pcx_bytes_per_line(image) || input.buffered != 0)
        return false;
    struct stat info {};
    const long start = std::ftell(input.file);
    if (start < 0 || fstat(fileno(input.file), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size <= start || uint64_t(info.st_size - start) > kLargestCopy)
        return false;
    const size_t size = size_t(info.st_size - start);
    // Held by the input, so that a failed write (which jumps away) still frees it.
    uint8_t* data = static_cast<uint8_t*>(std::malloc(size));
    if (!data)
        return false;
    input.coded = data;
    const size_t length =
        std::fread(data, 1, size, input.file) == size
            ? coded_lines_length(data, size, input.height, input.planes,
                                 size_t(input.bytes_per_line), size_t(input.width))
            : 0;
    if (length == 0) {
        std::free(data);
        input.coded = nullptr;
        std::fseek(input.file, start, SEEK_SET);
        return false;
    }
    uint8_t header[kPcxHeaderSize];
    pcx_header(image, header);
    write_all(output.fd, header, sizeof header, output.path, failure);
    write_all(output.fd, data, length, output.path, failure);
    return true;
}
