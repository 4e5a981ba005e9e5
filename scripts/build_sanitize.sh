#!/usr/bin/env bash
# Configures and builds everything into build-sanitize/ with AddressSanitizer (leaks
# included) and UndefinedBehaviorSanitizer, every report fatal. The converter links
# dynamically there: the sanitizers' runtimes cannot be linked statically. The benchmarks
# are left out: they are never run in this build. Line tables (-g1) are all the reports
# need to name functions, files and lines; full debug information costs a sixth more time.
# The test programs' own sources are compiled at -O0: up to a third less time than -O1,
# every access instrumented; the code under test is compiled at -O1.
# tests/sanitizers/env.sh sets the options the tests of this build run with.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export CCACHE_BASEDIR="$PWD"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRASTRELLE_TESTS=ON \
    -DNCONVERT_STATIC=OFF -DRASTRELLE_BENCHMARKS=OFF \
    "-DCMAKE_CXX_FLAGS=$sanitize" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
    -DRASTRELLE_TEST_PROGRAM_OPTIONS=-O0 \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
    "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
cmake --build build-sanitize --parallel "$(nproc)"
