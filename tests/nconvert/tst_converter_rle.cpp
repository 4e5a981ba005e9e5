// The PCX run-length code of one plane line, case by case: every line must
// decode back exactly, with no zero-length run, no run past the line's end
// (even when the bytes after the line continue it) and no run longer than
// 63 written as one, in the fewest bytes the code allows.
#include <cstdio>
#include <cstring>
#include <vector>

#include "pcx_format.h"

namespace {

struct Run {
    size_t count;
    uint8_t value;
};

struct Case {
    const char* name;
    std::vector<Run> runs;
};

int g_failures = 0;

void failed(const Case& test, const char* what) {
    std::fprintf(stderr, "FAIL: %s: %s\n", test.name, what);
    ++g_failures;
}

std::vector<uint8_t> line_of(const std::vector<Run>& runs) {
    std::vector<uint8_t> line;
    for (const Run& run : runs)
        line.insert(line.end(), run.count, run.value);
    return line;
}

// The size of the shortest correct code: whole runs of 63 as pairs, and the
// rest as one pair, or as the byte itself when it is single and below 0xC0.
size_t shortest(const std::vector<Run>& runs) {
    size_t size = 0;
    for (const Run& run : runs) {
        size += 2 * (run.count / 63);
        const size_t rest = run.count % 63;
        if (rest == 1 && run.value < 0xC0)
            size += 1;
        else if (rest > 0)
            size += 2;
    }
    return size;
}

// Strict decoder; returns false (with `why`) on any fault.
bool decode(const uint8_t* code, size_t code_size, size_t line_size, std::vector<uint8_t>& line,
            const char** why) {
    size_t pos = 0;
    while (line.size() < line_size) {
        if (pos >= code_size) {
            *why = "code ends before the line";
            return false;
        }
        const uint8_t byte = code[pos++];
        if (byte < 0xC0) {
            line.push_back(byte);
            continue;
        }
        const size_t count = byte & 0x3F;
        if (count == 0) {
            *why = "zero-length run (a run of 64 written as one?)";
            return false;
        }
        if (pos >= code_size || line.size() + count > line_size) {
            *why = "run past the end of the line";
            return false;
        }
        line.insert(line.end(), count, code[pos++]);
    }
    if (pos != code_size) {
        *why = "code goes on after the line";
        return false;
    }
    return true;
}

void check(const Case& test) {
    for (size_t i = 1; i < test.runs.size(); ++i)
        if (test.runs[i].value == test.runs[i - 1].value)
            return failed(test, "bad case: neighbouring runs of one value");
    const std::vector<uint8_t> line = line_of(test.runs);
    // The line sits in a longer buffer whose following bytes repeat its last
    // value: the run that reaches the line's end must stop there all the same.
    std::vector<uint8_t> buffer = line;
    buffer.insert(buffer.end(), 64, line.back());
    constexpr uint8_t kGuard = 0x5A;
    std::vector<uint8_t> code(2 * line.size() + 16, kGuard);

    const size_t size = pcx_rle_line(buffer.data(), line.size(), code.data());
    for (size_t i = 2 * line.size(); i < code.size(); ++i)
        if (code[i] != kGuard)
            return failed(test, "wrote past twice the line's size");
    std::vector<uint8_t> decoded;
    const char* why = nullptr;
    if (!decode(code.data(), size, line.size(), decoded, &why))
        return failed(test, why);
    if (decoded != line)
        return failed(test, "decodes to other bytes");
    if (size != shortest(test.runs)) {
        char text[96];
        std::snprintf(text, sizeof text, "%zu bytes, the shortest code has %zu", size,
                      shortest(test.runs));
        failed(test, text);
    }
}

std::vector<Case> cases() {
    std::vector<Case> table = {
        {"one byte below 0xC0", {{1, 0x00}}},
        {"one byte 0xC0", {{1, 0xC0}}},
        {"one byte 0xFF", {{1, 0xFF}}},
        {"alternating bytes from 0xC0 on", {}},
        {"63, 1 and 63 again", {{63, 0x20}, {1, 0x21}, {63, 0x20}}},
        {"64 from the start, literals, 65 to the end",
         {{64, 0x10}, {1, 0x11}, {1, 0xC5}, {1, 0x12}, {65, 0xEE}}},
        {"runs across the 16-byte steps",
         {{5, 1}, {30, 2}, {2, 3}, {1, 4}, {16, 5}, {17, 6}, {15, 7}, {1, 0xC1}}},
        {"runs ending on a 16-byte step", {{16, 1}, {16, 2}, {15, 3}, {1, 4}, {16, 5}}},
    };
    for (int i = 0; i < 40; ++i)
        table[3].runs.push_back({1, uint8_t(0xC0 + i % 2 * 0x3F)});
    // One run filling the whole line, of every length around the limit and
    // the 16-byte steps, below and from 0xC0.
    static char names[64][48];
    const size_t lengths[] = {2, 15, 16, 17, 33, 62, 63, 64, 65, 126, 127, 128, 189, 190};
    int n = 0;
    for (size_t length : lengths) {
        for (uint8_t value : {uint8_t(0x41), uint8_t(0xE0)}) {
            std::snprintf(names[n], sizeof names[n], "run of %zu of 0x%02X to the line end", length,
                          value);
            table.push_back({names[n++], {{length, value}}});
        }
    }
    // A long line of short and long runs of every kind.
    Case mixed{"4000 bytes of mixed runs", {}};
    unsigned seed = 12345;
    uint8_t last = 0;
    for (size_t total = 0; total < 4000;) {
        seed = seed * 1103515245u + 12345u;
        const size_t count = (seed >> 16) % 4 == 0 ? 1 + (seed >> 8) % 140 : 1 + (seed >> 8) % 3;
        uint8_t value = uint8_t(seed >> 20);
        if (value == last)
            ++value;
        mixed.runs.push_back({count, value});
        last = value;
        total += count;
    }
    table.push_back(mixed);
    return table;
}

} // namespace

int main() {
    for (const Case& test : cases())
        check(test);
    if (g_failures) {
        std::fprintf(stderr, "%d failure(s)\n", g_failures);
        return 1;
    }
    std::puts("all passed");
    return 0;
}
