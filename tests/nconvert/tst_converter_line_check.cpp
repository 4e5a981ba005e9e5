// The check that decides whether a page's coded lines can be kept as they are, case by
// case: each coded stream must get the same verdict whole, cut in two at every byte, and
// fed a byte at a time, since a page is read in pieces that may end anywhere, a run's
// count included.
#include <cstdio>
#include <vector>

#include "pcx_line_check.h"

namespace {

struct Case {
    const char* name;
    size_t line;  // bytes in a plane line
    size_t width; // pixels of them
    long lines;
    std::vector<uint8_t> coded; // the lines, then bytes that follow them (a palette, ...)
    long expected;              // bytes that belong to the lines, or -1: not coded so
};

const std::vector<Case> kCases = {
    {"literals and runs, no padding", 4, 4, 2, {0x01, 0xC3, 0x05, 0xC4, 0xFF}, 5},
    {"a run of a light grey takes a count of one", 3, 3, 1, {0xC1, 0xC8, 0xC2, 0x00}, 4},
    {"padding coded as a literal zero", 4, 3, 2, {0x01, 0x02, 0x03, 0x00, 0xC3, 0x09, 0x00}, 7},
    {"padding inside a run of zeros", 4, 3, 1, {0x07, 0xC3, 0x00}, 3},
    {"bytes after the last line are not the lines'", 2, 2, 1, {0xC2, 0x10, 0x0C, 0x11}, 2},
    {"longest runs", 126, 126, 1, {0xFF, 0x01, 0xFF, 0x02}, 4},
    {"a run reaching into the next plane line", 4, 4, 2, {0xC6, 0x01, 0xC2, 0x01}, -1},
    {"an empty run", 2, 2, 1, {0xC0, 0x05, 0xC2, 0x05}, -1},
    {"padding not zero, as a literal", 4, 3, 1, {0x01, 0x02, 0x03, 0x04}, -1},
    {"padding not zero, inside a run", 4, 3, 1, {0x01, 0xC3, 0x02}, -1},
    {"a run past the line's end", 3, 3, 1, {0xC4, 0x00}, -1},
};

// The verdict for `coded` read in pieces of the given sizes (the last one takes the rest).
long follow_in_pieces(const Case& test, const std::vector<size_t>& pieces) {
    LineCheck check(test.line, test.width, test.lines);
    size_t at = 0;
    for (size_t i = 0; at < test.coded.size() && check.lines_left > 0; ++i) {
        size_t size = test.coded.size() - at;
        if (i < pieces.size() && pieces[i] < size)
            size = pieces[i];
        const long used = check.follow(test.coded.data() + at, size);
        if (used < 0)
            return -1;
        if (check.lines_left > 0 && size_t(used) != size)
            return -2; // the lines go on, yet the piece was not used up
        at += size_t(used);
    }
    return check.lines_left == 0 ? long(at) : -3; // -3: cut short
}

} // namespace

int main() {
    int failures = 0;
    for (const Case& test : kCases) {
        std::vector<std::vector<size_t>> ways = {{}};
        for (size_t cut = 1; cut < test.coded.size(); ++cut)
            ways.push_back({cut});
        ways.push_back(std::vector<size_t>(test.coded.size(), 1));
        for (const std::vector<size_t>& pieces : ways) {
            const long got = follow_in_pieces(test, pieces);
            if (got != test.expected) {
                std::fprintf(stderr, "FAIL: %s, first piece %zu bytes%s: %ld, expected %ld\n",
                             test.name, pieces.empty() ? test.coded.size() : pieces[0],
                             pieces.size() > 1 ? " (a byte at a time)" : "", got, test.expected);
                ++failures;
            }
        }
    }
    // Cut short: the lines need more than the file holds.
    const Case cut = {"cut short", 4, 4, 2, {0xC4, 0x01, 0x02}, -3};
    if (follow_in_pieces(cut, {}) != -3) {
        std::fprintf(stderr, "FAIL: cut short taken for complete\n");
        ++failures;
    }
    if (failures == 0)
        std::printf("all %zu cases pass in every cut\n", kCases.size());
    return failures == 0 ? 0 : 1;
}
