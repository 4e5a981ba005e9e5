// A shortcut for PCX pages that need no change but their header.
#pragma once

#include "atomic_file.h"
#include "failure.h"
#include "pcx_format.h"
#include "pcx_input.h"

// When `input` is 24-bit colour, run-length coded as this converter codes (each plane line
// on its own, zero padding), and its lines are as long as those of `image` (the output
// asked for: the same pixels, coded the same way), its coded lines are what the output
// would hold: they are copied under a header made for `image`, in place of decoding and
// coding every pixel again. Returns false for any other input (a damaged one included),
// with the output emptied and the input back at its first line: it is then converted the
// usual way.
bool pcx_copy_coded_lines(PcxInput& input, const PcxImage& image, AtomicFile& output,
                          Failure& failure);

// True when the input file already is, byte for byte, what pcx_copy_coded_lines would write
// for `image`: the same header, lines coded as this converter codes, nothing after them.
// Leaves the input at its first line either way.
bool pcx_input_is_output(PcxInput& input, const PcxImage& image);
