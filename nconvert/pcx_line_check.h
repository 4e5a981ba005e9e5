// Checks, a piece at a time, that run-length coded 24-bit lines are coded as this
// converter codes them, for pages whose coded lines can be kept as they are.
#pragma once

#include <cstddef>
#include <cstdint>

// Follows the coding of the lines a piece at a time, checking that they are coded as this
// converter codes them: every plane line on its own (no run reaching into the next, no
// empty run), its padding (the bytes past the image's width) zero.
struct LineCheck {
    // For `lines` plane lines of `line` bytes, `width` of them pixels.
    LineCheck(size_t line_bytes, size_t pixels, long lines)
        : line(line_bytes), width(pixels), lines_left(lines) {}

    size_t line = 0;  // bytes in a plane line
    size_t width = 0; // of them, pixels
    long lines_left = 0;
    size_t filled = 0; // of the current plane line
    size_t run = 0;    // a run's count that ended the last piece: its value comes next

    // Checks `data`; returns how many of its bytes belong to the lines (all of them until
    // the last line is complete), or -1 when they are not coded so.
    long follow(const uint8_t* data, size_t size) {
        // Kept in locals: the compiler cannot tell the bytes read from the members.
        const size_t line_bytes = line;
        const size_t pixels = width;
        size_t at = 0;
        size_t done = filled;
        long left = lines_left;
        if (run != 0 && size > 0 && left > 0) {
            const size_t count = run;
            run = 0;
            if (!take(count, data[at++], done, left, line_bytes, pixels))
                return -1;
        }
        while (left > 0) {
            if (done < pixels) {
                // Among the pixels, a code only needs to stay short of the padding; all
                // else (the padding, a piece's last byte, a fault) goes one code at a time.
                const size_t room = pixels - done;
                size_t got = 0;
                while (at + 1 < size && got < room) {
                    const uint8_t byte = data[at];
                    if (byte < 0xC0) {
                        ++got;
                        ++at;
                        continue;
                    }
                    const size_t count = byte & 0x3F;
                    if (count == 0 || count > room - got)
                        break;
                    got += count;
                    at += 2;
                }
                done += got;
                if (done == line_bytes) {
                    done = 0;
                    --left;
                    continue;
                }
            }
            if (at >= size)
                break;
            const uint8_t byte = data[at++];
            if (byte < 0xC0) {
                if (!take(1, byte, done, left, line_bytes, pixels))
                    return -1;
                continue;
            }
            const size_t count = byte & 0x3F;
            if (count == 0)
                return -1;
            if (at >= size) {
                run = count;
                break;
            }
            if (!take(count, data[at++], done, left, line_bytes, pixels))
                return -1;
        }
        filled = done;
        lines_left = left;
        return long(at);
    }

    // One code: `count` bytes of `value`.
    static bool take(size_t count, uint8_t value, size_t& done, long& left, size_t line_bytes,
                     size_t pixels) {
        if (count > line_bytes - done || (value != 0 && done + count > pixels))
            return false;
        done += count;
        if (done == line_bytes) {
            done = 0;
            --left;
        }
        return true;
    }
};
