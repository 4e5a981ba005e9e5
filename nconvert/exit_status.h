// The converter's exit status, on its own and for each page of a batch.
#pragma once

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;      // the input could not be converted
constexpr int kExitUsage = 2;       // wrong arguments
constexpr int kExitCannotWrite = 3; // the output file could not be written
