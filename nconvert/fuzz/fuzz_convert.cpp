// libFuzzer entry point: one whole conversion of the input as a page image
// (a JPEG, binary PNM or PCX file, told apart by its content), in one of the output modes (chosen
// from the input's size, so that every input always meets the same one). Built by build.sh only.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "conversion.h"
#include "options.h"

namespace {

char g_folder[4000];
char g_input[4096];
char g_output[4096];

void remove_scratch() {
    unlink(g_input);
    unlink(g_output);
    rmdir(g_folder);
}

// A scratch folder for the input and output files, made once, gone at exit.
bool prepare() {
    const char* base = std::getenv("TMPDIR");
    if (!base || !*base)
        base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::snprintf(g_folder, sizeof g_folder, "%s/nconvert-fuzz-XXXXXX", base);
    if (!mkdtemp(g_folder))
        return false;
    std::snprintf(g_input, sizeof g_input, "%s/in.jpg", g_folder);
    std::snprintf(g_output, sizeof g_output, "%s/out.pcx", g_folder);
    std::atexit(remove_scratch);
    return true;
}

bool write_input(const uint8_t* data, size_t size) {
    const int fd = open(g_input, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = true;
    for (size_t done = 0; ok && done < size;) {
        const ssize_t written = write(fd, data + done, size - done);
        ok = written > 0;
        done += ok ? size_t(written) : 0;
    }
    return close(fd) == 0 && ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = prepare();
    if (!ready || !write_input(data, size))
        std::abort();

    static const PixelMode kModes[] = {PixelMode::AsInput, PixelMode::Gray, PixelMode::Mono,
                                       PixelMode::Dither};
    Options options;
    options.input = g_input;
    options.output = g_output;
    options.mode = kModes[size % 4];
    options.rle = (size / 4) % 2 == 1;
    // Time per input stays short: the pixels of a small input can still
    // claim a huge image (a few bits code a flat block).
    options.max_pixels = uint64_t(1) << 22;
    char message[600];
    convert_image_to_pcx(options, message, sizeof message);
    return 0;
}
