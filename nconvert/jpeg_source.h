// libjpeg data source reading a file in large chunks.
#pragma once

#include <cstdio>

#include <jpeglib.h>

// Reads `file` through a buffer of its own; the buffer lives in the image's
// memory pool and goes with it. libjpeg-turbo decodes Huffman data through
// its fast path only while enough bytes are buffered, which its standard
// stdio source (4 KB) rarely has.
void jpeg_large_buffer_src(j_decompress_ptr info, std::FILE* file);
