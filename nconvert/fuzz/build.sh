#!/bin/bash
# Builds the converter's fuzzing harness with clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer. Not part of the CMake build or the tests.
# Usage: nconvert/fuzz/build.sh [OUT_DIR]   (default build/fuzz)
# Needs the Debian packages clang and libclang-rt-dev (or the runtime of the
# installed clang version) besides libjpeg62-turbo-dev.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
SOURCES=$(cd "$HERE/.." && pwd)
OUT=${1:-$SOURCES/../build/fuzz}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
CXX=${CXX:-clang++}
command -v "$CXX" >/dev/null || { echo "build.sh: $CXX not found (apt-get install clang)" >&2; exit 1; }

flags=(-std=c++17 -O1 -g -fno-omit-frame-pointer -Wall -Wextra
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
       -I"$SOURCES")
sources=()
for source in "$SOURCES"/*.cpp; do
    [ "$(basename "$source")" = main.cpp ] || sources+=("$source")
done
"$CXX" "${flags[@]}" "${sources[@]}" "$HERE/fuzz_convert.cpp" -ljpeg -limagequant -lpthread \
    -o "$OUT/fuzz_convert"
echo "$OUT/fuzz_convert"
