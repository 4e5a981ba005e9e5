// One image (JPEG, PNM or PCX) -> PCX conversion, from opening the input to renaming the output.
#pragma once

#include "options.h"

// Returns true on success; otherwise `message` holds a one-line reason.
bool convert_image_to_pcx(const Options& options, char* message, unsigned message_size);

// After a failed conversion: true when the output file could not be written (the input
// was fine as far as it was read).
bool conversion_failed_writing();
