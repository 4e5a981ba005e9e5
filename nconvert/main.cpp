// nconvert: converts one JPEG, binary PNM or PCX image to a PCX file.
//   nconvert -out pcx -c 1 [-dpi N] -o OUT.pcx IN
// Exit status: 0 done, 1 the input could not be converted, 2 wrong arguments, 3 the output
// file could not be written.
#include <cstdio>

#include "conversion.h"
#include "options.h"

namespace {
// Exit status when the output file could not be written; 1 is any other failure, 2 a usage
// error.
constexpr int kExitCannotWrite = 3;
} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse_options(argc, argv, options)) {
        std::fprintf(stderr, "nconvert: %s (try -h)\n", options.error);
        return 2;
    }
    if (options.help) {
        print_usage(false);
        return 0;
    }
    char message[600];
    if (!convert_image_to_pcx(options, message, sizeof message)) {
        std::fprintf(stderr, "nconvert: %s\n", message);
        return conversion_failed_writing() ? kExitCannotWrite : 1;
    }
    return 0;
}
