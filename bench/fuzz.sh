#!/bin/bash
# Fuzzes the converter (nconvert) with libFuzzer for a bounded time. Not part
# of the tests: inputs that crash it, hang it or make it use too much memory
# are kept for a person to look at.
# Usage: bench/fuzz.sh [SECONDS]   (default 60)
# Builds the harness into build/fuzz, writes seeds to build/fuzz/seeds once,
# keeps the corpus it grows in build/fuzz/corpus and whatever it finds in
# build/fuzz/findings. Exit status 1 when something was found.
set -euo pipefail
cd "$(dirname "$0")/.."
DURATION=${1:-60}
FUZZ=build/fuzz

bash scripts/setup.sh --fuzz
bash nconvert/fuzz/build.sh "$FUZZ" >/dev/null
[ -d "$FUZZ/seeds" ] || bash nconvert/fuzz/make_seeds.sh "$FUZZ/seeds" >/dev/null
mkdir -p "$FUZZ/corpus" "$FUZZ/findings"
before=$(find "$FUZZ/findings" -type f | wc -l)

status=0
# Memory: the converter refuses images that need more than 1 GiB to decode;
# the limit leaves room for that and for the sanitizers' own bookkeeping.
nice -n 10 "$FUZZ/fuzz_convert" -max_total_time="$DURATION" -timeout=10 -rss_limit_mb=2560 \
    -max_len=65536 -dict=nconvert/fuzz/inputs.dict -artifact_prefix="$FUZZ/findings/" \
    -print_final_stats=1 "$FUZZ/corpus" "$FUZZ/seeds" || status=$?

found=$(($(find "$FUZZ/findings" -type f | wc -l) - before))
echo "fuzz.sh: ${DURATION}s, corpus $(find "$FUZZ/corpus" -type f | wc -l) inputs, $found new finding(s) in $FUZZ/findings"
[ "$status" -eq 0 ] && [ "$found" -eq 0 ] || exit 1
