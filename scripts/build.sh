#!/usr/bin/env bash
# Configures and builds everything into build/ (program, converter, tests).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRASTRELLE_TESTS=ON >/dev/null
cmake --build build --parallel "$(nproc)"
