// libjpeg data source reading a file in large chunks.
#pragma once

#include <cstdio>

#include <jpeglib.h>

// Reads `file` through a buffer of its own; the buffer lives in the image's
// memory pool and goes with it. libjpeg is handed the buffered bytes a few
// hundred at a time: libjpeg-turbo switches to a fast Huffman decoder while
// many bytes are available, and that decoder turns an invalid code into a
// zero without any warning, so damaged data would pass unnoticed (the codes
// resynchronise, and the rest of the page decodes in wrong colours).
void jpeg_large_buffer_src(j_decompress_ptr info, std::FILE* file);
