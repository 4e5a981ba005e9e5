#!/usr/bin/env bash
# Builds Rastrelle and runs every test, in two halves:
# - build/, the program as it ships (optimised, the converter linked statically): the
#   suites that run the program itself, its converter and its renderer scripts (labels
#   cli, scripts, converter), its completions and manual page (completion, package), and
#   the Debian package built, installed and removed (install: as root only);
# - build-sanitize/, everything once more with the address and undefined-behaviour
#   sanitizers: every suite that runs compiled code, the unit suites included. The renderer
#   scripts' suites (label scripts) run shell scripts and Ghostscript only, nothing a
#   sanitizer sees: they run once, in the first half, as do the suites labelled shipped
#   (what they check runs under the sanitizers in smaller suites).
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
# What the shell suites make alike in both halves (documents, images, reference renderings)
# is made once, kept here for this run (tests/support/fixture_store.sh).
RASTRELLE_TEST_FIXTURES=$(mktemp -d /tmp/rastrelle-fixtures.XXXXXX)
chmod 755 "$RASTRELLE_TEST_FIXTURES" # the unprivileged runs read it too
export RASTRELLE_TEST_FIXTURES
trap 'rm -rf "$RASTRELLE_TEST_FIXTURES"' EXIT

if [[ ${RASTRELLE_NO_SANITIZE:-} == 1 && ${CI:-} != true ]]; then
    bash scripts/build.sh
    (cd build && ctest --output-on-failure --parallel "$jobs" --timeout 600 "$@") || status=1
    echo "RASTRELLE_NO_SANITIZE=1: the sanitizer build is left out"
    exit "$status"
fi

# The program (with its converter, files, manual page and completions), the converter's
# unit tests and the tests' own PCX reader and pixel references. The package is built from
# them too (build-package/, by the install suite).
bash scripts/build.sh rastrelle manpage completions tst_converter_rle tst_converter_line_check \
    pcx_check grey_reference palette_measure
echo "== The suites that run the program as it ships, and its package"
started=$SECONDS
(cd build && ctest --output-on-failure --parallel "$jobs" --timeout 600 \
    -L '^(cli|scripts|converter|completion|package|install)$' "$@") || status=1
echo "== The first half took $SECONDS s, its suites $((SECONDS - started)) s"
half=$SECONDS

bash scripts/build_sanitize.sh
# shellcheck source=../tests/sanitizers/env.sh
source tests/sanitizers/env.sh
trap 'rm -rf "$RASTRELLE_SANITIZER_DIR" "$RASTRELLE_TEST_FIXTURES"' EXIT
echo "== Every suite of compiled code, built with the address and undefined-behaviour sanitizers"
# The package is installed once, from the build as it ships (label install).
(cd build-sanitize && ctest --output-on-failure --parallel "$jobs" --timeout 900 \
    -LE '^(scripts|install|shipped)$' "$@") || status=1
echo "== The second half took $((SECONDS - half)) s, all $SECONDS s"
sanitizer_reports || status=1
exit "$status"
