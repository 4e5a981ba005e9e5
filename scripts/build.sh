#!/usr/bin/env bash
# Configures and builds into build/: everything (program, converter, tests, benchmarks), or
# only the targets named as arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# ccache keys on paths below the checkout, so other checkouts share its objects.
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRASTRELLE_TESTS=ON >/dev/null
targets=()
(($#)) && targets=(--target "$@")
cmake --build build --parallel "$(nproc)" "${targets[@]}"
