// Structural check of a PCX file written by nconvert, and its pixels.
//
// Usage: pcx_check FILE WIDTH HEIGHT KIND ENCODING DPI [--pixels OUT]
//
// KIND is rgb (three 8-bit planes), gray (one 8-bit plane and a 256-level palette at the
// end), mono (one 1-bit plane, black and white in the header's palette), p256 (one 8-bit
// plane of indices and a 256-colour palette at the end) or p16 (four 1-bit planes, bit n of
// the index in plane n, a version 2 header holding the 16-colour palette). DPI is one number
// for both directions or XxY.
//
// Checks every header field, decodes the image data itself (so a run that spills over a
// plane line, a zero-length run or trailing bytes are caught), that padding is zero (white,
// all bits 1, for mono) and that a grey or 256-colour file ends with its palette. With
// --pixels, writes the decoded image to OUT: RGB bytes (also for p256 and p16, through the
// palette), grey bytes, or for mono one byte a pixel, 0 for black and 255 for white.
//
// Written on its own, from the format: it shares nothing with the converter it checks.
#include "tool_files.h"

#include <cstring>
#include <string>

namespace {

const char* const usage =
    "usage: pcx_check FILE WIDTH HEIGHT rgb|gray|mono|p256|p16 0|1 DPI[xDPI] [--pixels OUT]";

std::string g_path;

[[noreturn]] void fail(const std::string& message) {
    tool_fail("pcx_check", g_path + ": " + message);
}

struct Kind {
    const char* name;
    unsigned planes, bits, palette_info;
};
const Kind kinds[] = {
    {"rgb", 3, 8, 1}, {"gray", 1, 8, 2}, {"mono", 1, 1, 1}, {"p256", 1, 8, 1}, {"p16", 4, 1, 1},
};

struct Expect {
    const Kind* kind;
    long width, height, encoding, dpi_x, dpi_y;
    bool is(const char* name) const { return std::strcmp(kind->name, name) == 0; }
};

unsigned u16(const Bytes& data, size_t at) { return data[at] | unsigned(data[at + 1]) << 8; }

std::string hex(const uint8_t* bytes, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

long bytes_per_line(long width, unsigned bits) { return ((width * bits + 7) / 8 + 1) / 2 * 2; }

// Every field of the 128-byte header; returns the bytes of a plane line.
long check_header(const Bytes& data, const Expect& e) {
    if (data.size() < 128)
        fail("shorter than a header");
    const long bpl = bytes_per_line(e.width, e.kind->bits);
    const struct {
        const char* name;
        long got, want;
    } fields[] = {
        {"manufacturer", data[0], 10},
        {"version", data[1], e.is("p16") ? 2 : 5},
        {"encoding", data[2], e.encoding},
        {"bits", data[3], e.kind->bits},
        {"xmin", u16(data, 4), 0},
        {"ymin", u16(data, 6), 0},
        {"xmax", u16(data, 8), e.width - 1},
        {"ymax", u16(data, 10), e.height - 1},
        {"hdpi", u16(data, 12), e.dpi_x},
        {"vdpi", u16(data, 14), e.dpi_y},
        {"planes", data[65], e.kind->planes},
        {"bytes per line", u16(data, 66), bpl},
        {"palette info", u16(data, 68), e.kind->palette_info},
        {"hscreen", u16(data, 70), 0},
        {"vscreen", u16(data, 72), 0},
        {"reserved", data[64], 0},
    };
    for (const auto& field : fields)
        if (field.got != field.want)
            fail(std::string("header ") + field.name + " is " + std::to_string(field.got) +
                 ", expected " + std::to_string(field.want));
    if (!e.is("p16")) { // a 16-colour file holds its own palette there
        uint8_t want[48] = {};
        if (e.is("mono"))
            std::memset(want + 3, 0xFF, 3);
        if (std::memcmp(&data[16], want, 48) != 0)
            fail("16-colour palette is " + hex(&data[16], 48) + ", expected " + hex(want, 48));
    }
    for (size_t i = 74; i < 128; ++i)
        if (data[i])
            fail("filler not zero");
    return bpl;
}

// Decodes one plane line of `size` bytes from `pos` into `line`; returns the next position.
size_t decode_line(const Bytes& data, size_t pos, long size, bool rle, uint8_t* line) {
    if (!rle) {
        if (data.size() - pos < size_t(size))
            fail("image data ends early");
        std::memcpy(line, &data[pos], size);
        return pos + size;
    }
    long filled = 0;
    while (filled < size) {
        if (pos >= data.size())
            fail("image data ends early");
        const uint8_t byte = data[pos];
        if (byte >= 0xC0) {
            const long count = byte & 0x3F;
            if (count == 0)
                fail("zero-length run at offset " + std::to_string(pos));
            if (filled + count > size)
                fail("run at offset " + std::to_string(pos) + " crosses a plane line");
            if (pos + 1 >= data.size())
                fail("image data ends early");
            std::memset(line + filled, data[pos + 1], count);
            filled += count;
            pos += 2;
        } else {
            line[filled++] = byte;
            pos += 1;
        }
    }
    return pos;
}

// Lines are padded with 0; black-and-white lines (white) with 1 bits, every bit after the
// last pixel, so that readers that paint the padding paint no black column.
void check_padding(const uint8_t* line, long bpl, long width, unsigned bits, bool white) {
    const long used_bits = width * bits;
    const uint8_t fill = white ? 0xFF : 0;
    for (long i = (used_bits + 7) / 8; i < bpl; ++i)
        if (line[i] != fill)
            fail(white ? "padding byte not 0xff" : "padding byte not 0x00");
    const uint8_t mask = 0xFF >> (used_bits % 8);
    if (used_bits % 8 && (line[used_bits / 8] & mask) != (white ? mask : 0))
        fail(white ? "padding bits not 1" : "padding bits not 0");
}

int bit(const uint8_t* line, long x) { return line[x / 8] >> (7 - x % 8) & 1; }

// One image line (one plane line after the other) as output bytes: grey, RGB, palette
// indices (p256, p16) or 0 and 255 (mono).
void append_pixels(Bytes& out, const uint8_t* lines, long bpl, const Expect& e) {
    const long width = e.width;
    if (e.is("gray") || e.is("p256")) {
        out.insert(out.end(), lines, lines + width);
    } else if (e.is("rgb")) {
        for (long x = 0; x < width; ++x)
            for (int p = 0; p < 3; ++p)
                out.push_back(lines[p * bpl + x]);
    } else if (e.is("p16")) {
        for (long x = 0; x < width; ++x) {
            int index = 0;
            for (int p = 0; p < 4; ++p)
                index |= bit(lines + p * bpl, x) << p;
            out.push_back(uint8_t(index));
        }
    } else {
        for (long x = 0; x < width; ++x)
            out.push_back(bit(lines, x) ? 255 : 0);
    }
}

// What must follow the image data: a grey ramp for gray, some 256-colour palette for p256,
// nothing for the others.
void check_tail(const Bytes& data, size_t pos, const Expect& e) {
    const size_t tail = data.size() - pos;
    bool good = tail == 0;
    if (e.is("gray")) {
        good = tail == 769 && data[pos] == 0x0C;
        for (size_t i = 0; good && i < 768; ++i)
            good = data[pos + 1 + i] == i / 3;
    } else if (e.is("p256")) {
        good = tail == 769 && data[pos] == 0x0C;
    }
    if (!good)
        fail(std::to_string(tail) + " bytes after the image data do not match the expected palette");
}

Bytes through_palette(const Bytes& indices, const uint8_t* palette) {
    Bytes rgb;
    rgb.reserve(indices.size() * 3);
    for (uint8_t i : indices)
        rgb.insert(rgb.end(), palette + 3 * i, palette + 3 * i + 3);
    return rgb;
}

} // namespace

int main(int argc, char** argv) {
    std::string out;
    if (argc == 9 && std::strcmp(argv[7], "--pixels") == 0) {
        out = argv[8];
        argc = 7;
    }
    if (argc != 7)
        tool_fail("pcx_check", usage);
    Expect e{};
    for (const Kind& kind : kinds)
        if (std::strcmp(argv[4], kind.name) == 0)
            e.kind = &kind;
    if (!e.kind)
        tool_fail("pcx_check", usage);
    g_path = argv[1];
    e.width = whole_number("pcx_check", argv[2]);
    e.height = whole_number("pcx_check", argv[3]);
    e.encoding = whole_number("pcx_check", argv[5]);
    const std::string dpi = argv[6];
    const size_t x = dpi.find('x');
    e.dpi_x = whole_number("pcx_check", dpi.substr(0, x));
    e.dpi_y = x == std::string::npos ? e.dpi_x : whole_number("pcx_check", dpi.substr(x + 1));
    if (e.width < 1 || e.height < 1)
        tool_fail("pcx_check", usage);

    const Bytes data = read_whole("pcx_check", g_path);
    const long bpl = check_header(data, e);
    const unsigned planes = e.kind->planes;
    Bytes lines(planes * bpl), pixels;
    size_t pos = 128;
    for (long y = 0; y < e.height; ++y) {
        for (unsigned p = 0; p < planes; ++p) {
            pos = decode_line(data, pos, bpl, e.encoding == 1, &lines[p * bpl]);
            check_padding(&lines[p * bpl], bpl, e.width, e.kind->bits, e.is("mono"));
        }
        if (!out.empty())
            append_pixels(pixels, lines.data(), bpl, e);
    }
    check_tail(data, pos, e);
    if (out.empty())
        return 0;
    if (e.is("p256"))
        pixels = through_palette(pixels, &data[pos + 1]);
    else if (e.is("p16"))
        pixels = through_palette(pixels, &data[16]);
    write_whole("pcx_check", out, pixels);
    return 0;
}
