// Small helpers of the test tools (pcx_check, grey_reference, palette_measure): whole
// files in and out, numbers from the command line, and failing with one line.
// Plain C++ without Qt, and nothing from the converter: the tools check its output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Prints "TOOL: MESSAGE" on standard error and exits with status 1.
[[noreturn]] inline void tool_fail(const char* tool, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", tool, message.c_str());
    std::exit(1);
}

// The whole file, or a failure naming it.
inline Bytes read_whole(const char* tool, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        tool_fail(tool, path + ": cannot be read");
    Bytes data;
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        data.insert(data.end(), buffer, buffer + got);
    const bool failed = std::ferror(file);
    std::fclose(file);
    if (failed)
        tool_fail(tool, path + ": cannot be read");
    return data;
}

// The file, which must hold exactly `size` bytes.
inline Bytes read_sized(const char* tool, const std::string& path, size_t size) {
    Bytes data = read_whole(tool, path);
    if (data.size() != size)
        tool_fail(tool, path + " holds " + std::to_string(data.size()) + " bytes, expected " +
                            std::to_string(size));
    return data;
}

inline void write_whole(const char* tool, const std::string& path, const Bytes& data) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(data.data(), 1, data.size(), file) != data.size() ||
        std::fclose(file) != 0)
        tool_fail(tool, path + ": cannot be written");
}

// A whole number from the command line; anything else fails.
inline long whole_number(const char* tool, const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0')
        tool_fail(tool, "not a whole number: " + text);
    return value;
}

inline double real_number(const char* tool, const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0')
        tool_fail(tool, "not a number: " + text);
    return value;
}
