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

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export TEMP=$WORK/temp XDG_CONFIG_HOME=$WORK/config
mkdir -p "$TEMP" "$XDG_CONFIG_HOME" "$WORK/in"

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

# Best of RUNS, in milliseconds, into BEST.
measure() { # jobs
    local best="" out start end t
    for ((r = 1; r <= RUNS; r++)); do
        out=$WORK/out-$1-$r
        mkdir -p "$out"
        start=$(date +%s%N)
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
            "$RASTRELLE" --convert --quiet --jobs "$1" -o "$out" "$WORK/in" >/dev/null 2>"$WORK/err" ||
            echo "--jobs $1 failed: $(head -c 400 "$WORK/err")" >&2
        end=$(date +%s%N)
        t=$(((end - start) / 1000000))
        [ -z "$best" ] || [ "$t" -lt "$best" ] && best=$t
        [ "$(ls "$out" | wc -l)" -eq "$DOCS" ] || echo "  warning: $(ls "$out" | wc -l) PCX files" >&2
        rm -rf "$out"
    done
    BEST=$best
    printf -- '--jobs %-3s %7.3f s for %d documents\n' "$1" "$(echo "$best / 1000" | bc -l)" "$DOCS"
}

measure 1
one=$BEST
measure "$JOBS"
many=$BEST
printf 'ratio --jobs %s / --jobs 1: %.2f (target below 0.75 on two cores; %s cores here)\n' \
    "$JOBS" "$(echo "$many / $one" | bc -l)" "$(nproc)"
