#!/usr/bin/env bash
# Builds Rastrelle and runs every test, in two halves:
# - build/, the program as it ships (optimised, the converter linked statically): the
#   suites that run the program itself, its converter and its renderer scripts (labels
#   cli, scripts, converter), its completions and manual page (completion, package), and
#   the Debian package built, installed and removed (install: as root only);
# - build-sanitize/, everything once more with the address and undefined-behaviour
#   sanitizers: every suite, the unit suites included.
# The unit suites are compiled once, in the sanitizer build only: compiling them twice
# took the larger part of the time. RASTRELLE_NO_SANITIZE=1 leaves the sanitizer half out
# for a quick local run and then builds and runs every suite in build/; CI (CI=true)
# always runs both halves. Arguments are passed to both ctest runs.
#
# The suites run side by side, one per core: each has its own folders, settings and
# temporary files. The few that measure how soon something ends, or look for any of the
# program's processes, carry the ctest property RUN_SERIAL and run alone.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
jobs=$(nproc)

if [[ ${RASTRELLE_NO_SANITIZE:-} == 1 && ${CI:-} != true ]]; then
    bash scripts/build.sh
    (cd build && ctest --output-on-failure --parallel "$jobs" --timeout 600 "$@") || status=1
    echo "RASTRELLE_NO_SANITIZE=1: the sanitizer build is left out"
    exit "$status"
fi

# The program (with its converter, files, manual page and completions) and the converter's
# unit tests. The package is built from them too (build-package/, by the install suite).
bash scripts/build.sh rastrelle manpage completions tst_converter_rle tst_converter_line_check
echo "== The suites that run the program as it ships, and its package"
(cd build && ctest --output-on-failure --parallel "$jobs" --timeout 600 \
    -L '^(cli|scripts|converter|completion|package|install)$' "$@") || status=1

bash scripts/build_sanitize.sh
# shellcheck source=../tests/sanitizers/env.sh
source tests/sanitizers/env.sh
trap 'rm -rf "$RASTRELLE_SANITIZER_DIR"' EXIT
echo "== Every suite, built with the address and undefined-behaviour sanitizers"
# The package is installed once, from the build as it ships (label install).
(cd build-sanitize && ctest --output-on-failure --parallel "$jobs" --timeout 900 -LE '^install$' \
    "$@") || status=1
sanitizer_reports || status=1
exit "$status"
