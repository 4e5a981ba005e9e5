// nconvert: converts one JPEG, binary PNM or PCX image to a PCX file.
//   nconvert -out pcx -c 1 [-dpi N] -o OUT.pcx IN
// or many, one after the other, as standard input asks (see batch.h):
//   nconvert -batch
// Exit status: 0 done, 1 the input could not be converted, 2 wrong arguments, 3 the output
// file could not be written.
#include <cstdio>
#include <cstring>

#include "batch.h"
#include "conversion.h"
#include "exit_status.h"
#include "options.h"

int main(int argc, char** argv) {
    if (argc == 2 && !std::strcmp(argv[1], "-batch"))
        return run_batch();
    Options options;
    if (!parse_options(argc, argv, options)) {
        std::fprintf(stderr, "nconvert: %s (try -h)\n", options.error);
        return kExitUsage;
    }
    if (options.help) {
        print_usage(false);
        return kExitDone;
    }
    char message[600];
    if (!convert_image_to_pcx(options, message, sizeof message)) {
        std::fprintf(stderr, "nconvert: %s\n", message);
        return conversion_failed_writing() ? kExitCannotWrite : kExitFailed;
    }
    return kExitDone;
}
