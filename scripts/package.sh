#!/usr/bin/env bash
# Builds the Debian package rastrelle_VERSION_ARCH.deb into the folder given (default
# build-package/), from build-package/: the program as build/ makes it, but for the
# converter it carries inside, which loads libjpeg and libimagequant from the system
# (build/'s has them linked in: a quicker start, but Debian wants every program to use
# the system's copy, which its security updates reach). The objects are build/'s, from
# ccache where it is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mkdir -p "${1:-build-package}" && cd "${1:-build-package}" && pwd)
bash scripts/setup.sh
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRASTRELLE_TESTS=OFF \
    -DRASTRELLE_BENCHMARKS=OFF -DNCONVERT_STATIC=OFF >/dev/null
cmake --build build-package --parallel "$(nproc)"
(cd build-package && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
ls "$out"/rastrelle_*.deb
