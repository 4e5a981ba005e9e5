#!/usr/bin/env bash
# Configures and builds everything into build/ (program, converter, tests).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# ccache keys on paths below the checkout, so other checkouts share its objects.
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRASTRELLE_TESTS=ON >/dev/null
cmake --build build --parallel "$(nproc)"
