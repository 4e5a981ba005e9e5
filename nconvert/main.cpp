// nconvert: converts one JPEG image to a PCX file.
//   nconvert -out pcx -c 1 -o OUT.pcx IN.jpg
#include <cstdio>

#include "conversion.h"
#include "options.h"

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
    if (!convert_jpeg_to_pcx(options, message, sizeof message)) {
        std::fprintf(stderr, "nconvert: %s\n", message);
        return 1;
    }
    return 0;
}
