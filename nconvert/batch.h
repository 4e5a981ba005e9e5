// Many conversions by one process: the caller saves a process start per page.
//   nconvert -batch
// reads conversions from standard input, each the arguments of one command line (without
// the program's name), every argument ending in a NUL byte and the conversion in one more
// NUL byte (an empty argument). Each is answered, once done, by one line on standard
// output: the exit status a command line would have given, a tab, and the message it would
// have printed (empty on success). Ends with status 0 when its input ends.
#pragma once

int run_batch();
