#!/bin/bash
# --jobs 2 against --jobs 1 on ten one-page documents (the Ghostscript method), best of
# RUNS each. Builds nothing.
#
#   bench/jobs.sh [BIN_FOLDER]     (default build/bin; DOCS=10 RUNS=5 JOBS=2 to change)
#
# Prints both times and their ratio; the target is below 0.75 on two free cores.
set -u
BIN=$(cd "${1:-build/bin}" && pwd) || exit 2
RASTRELLE=$BIN/rastrelle
DOCS=${DOCS:-10}
RUNS=${RUNS:-5}
JOBS=${JOBS:-2}
[ -x "$RASTRELLE" ] || { echo "no program at $RASTRELLE" >&2; exit 2; }

. "$(dirname "$0")/work_folders.sh"
mkdir -p "$WORK/in"

# One A4 page of text and shapes each. Names that differ only in digits would go to one
# worker (their PCX names could meet), so they differ in letters: doc-a, doc-b, ...
LETTERS=(a b c d e f g h i j k l m n o p q r s t u v w x y z)
for ((i = 1; i <= DOCS; i++)); do
    name=doc-${LETTERS[i % 26]}${LETTERS[i / 26]}
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$WORK/in/$name.pdf" - <<PS >/dev/null
<< /PageSize [595 842] >> setpagedevice
/Times-Roman findfont 11 scalefont setfont
0 1 50 { /i exch def 60 760 i 14 mul sub moveto (Document $i, line after line of text) show } for
0.2 0.4 0.8 setrgbcolor 60 40 200 50 rectfill
showpage
PS
done

# One run with --jobs $1 into a fresh folder; its time in milliseconds into TIME.
run_once() { # jobs
    local out=$WORK/out-$1 start end
    rm -rf "$out" && mkdir -p "$out"
    start=$(date +%s%N)
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        "$RASTRELLE" --convert --quiet --jobs "$1" -o "$out" "$WORK/in" >/dev/null 2>"$WORK/err" ||
        echo "--jobs $1 failed: $(head -c 400 "$WORK/err")" >&2
    end=$(date +%s%N)
    TIME=$(((end - start) / 1000000))
    [ "$(ls "$out" | wc -l)" -eq "$DOCS" ] || echo "  warning: $(ls "$out" | wc -l) PCX files" >&2
}

# The two take turns, so that a change in what else the machine does hits both alike;
# the best of RUNS of each counts.
best_one="" best_many=""
for ((r = 1; r <= RUNS; r++)); do
    run_once 1
    [ -z "$best_one" ] || [ "$TIME" -lt "$best_one" ] && best_one=$TIME
    run_once "$JOBS"
    [ -z "$best_many" ] || [ "$TIME" -lt "$best_many" ] && best_many=$TIME
done
printf -- '--jobs 1   %7.3f s for %d documents\n' "$(echo "$best_one / 1000" | bc -l)" "$DOCS"
printf -- '--jobs %-3s %7.3f s\n' "$JOBS" "$(echo "$best_many / 1000" | bc -l)"
printf 'ratio --jobs %s / --jobs 1: %.2f (target below 0.75 on two cores; %s cores here, load %s)\n' \
    "$JOBS" "$(echo "$best_many / $best_one" | bc -l)" "$(nproc)" "$(cut -d' ' -f1 /proc/loadavg)"
