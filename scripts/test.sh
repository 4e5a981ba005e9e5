#!/usr/bin/env bash
# Builds Rastrelle and runs every test; then builds it once more with the address and
# undefined-behaviour sanitizers (build-sanitize/) and runs every test there as well.
# RASTRELLE_NO_SANITIZE=1 leaves the sanitizer half out for a quick local run; CI
# (CI=true) always runs it. Arguments are passed to both ctest runs.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
bash scripts/build.sh
(cd build && ctest --output-on-failure --timeout 600 "$@") || status=1

if [[ ${RASTRELLE_NO_SANITIZE:-} == 1 && ${CI:-} != true ]]; then
    echo "RASTRELLE_NO_SANITIZE=1: the sanitizer build is left out"
    exit "$status"
fi
bash scripts/build_sanitize.sh
# shellcheck source=../tests/sanitizers/env.sh
source tests/sanitizers/env.sh
trap 'rm -rf "$RASTRELLE_SANITIZER_DIR"' EXIT
echo "== The same tests, built with the address and undefined-behaviour sanitizers"
(cd build-sanitize && ctest --output-on-failure --timeout 900 "$@") || status=1
sanitizer_reports || status=1
exit "$status"
