#!/bin/bash
# Many documents at a flat cost: a tree of one-page documents (acrobat method, --jobs 2,
# --keep-tree), converted at SMALL and at LARGE documents; then a run with --skip-existing
# over the finished LARGE tree. Builds nothing.
#
#   bench/many_documents.sh [BIN_FOLDER]   (default build/bin; SMALL=2000 LARGE=20000 ROUNDS=1)
#
# Prints, for each size, the wall time per document and the peak memory of the largest
# process (GNU time's maximum resident size), their ratios (LARGE against SMALL: the time per
# document within 1.2x, the memory less than 30 MB more), the resumed run against the full
# one (at most 0.10), and the load average before and after. Rounds take turns: SMALL,
# LARGE, resumed LARGE, again.
set -u
BIN=$(cd "${1:-build/bin}" && pwd) || exit 2
RASTRELLE=$BIN/rastrelle
SMALL=${SMALL:-2000}
LARGE=${LARGE:-20000}
ROUNDS=${ROUNDS:-1}
PER_FOLDER=100
[ -x "$RASTRELLE" ] || { echo "no program at $RASTRELLE" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) is needed" >&2; exit 2; }

. "$(dirname "$0")/work_folders.sh"

# One A4 page of text and shapes, copied into a tree: in/f0001/doc-00001.pdf, ... with
# PER_FOLDER documents a folder (each copy a file of its own).
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$WORK/page.pdf" - <<'PS' >/dev/null
<< /PageSize [595 842] >> setpagedevice
/Times-Roman findfont 11 scalefont setfont
0 1 50 { /i exch def 60 760 i 14 mul sub moveto (Line after line of text on the page) show } for
0.2 0.4 0.8 setrgbcolor 60 40 200 50 rectfill
showpage
PS
make_tree() { # folder, documents
    local i folder
    for ((i = 1; i <= $2; i++)); do
        folder=$(printf '%s/f%04d' "$1" $(((i - 1) / PER_FOLDER + 1)))
        ((i % PER_FOLDER == 1)) && mkdir -p "$folder"
        cp "$WORK/page.pdf" "$(printf '%s/doc-%05d.pdf' "$folder" "$i")"
    done
}
make_tree "$WORK/small" "$SMALL"
make_tree "$WORK/large" "$LARGE"
# Files older than the run's outputs, as a real archive's are.
touch -d '1 hour ago' "$WORK/page.pdf" && find "$WORK/small" "$WORK/large" -name '*.pdf' \
    -exec touch -r "$WORK/page.pdf" {} +

# One run; its wall time in milliseconds into TIME, its peak memory in kB into PEAK.
run_once() { # input tree, output folder, extra options...
    local in=$1 out=$2 start end
    shift 2
    mkdir -p "$out"
    start=$(date +%s%N)
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/time -f %M -o "$WORK/peak" \
        "$RASTRELLE" --convert --quiet -m acrobat --jobs 2 --keep-tree -o "$out" "$@" "$in" \
        >/dev/null 2>"$WORK/err" || echo "  the run failed: $(head -c 400 "$WORK/err")" >&2
    end=$(date +%s%N)
    TIME=$(((end - start) / 1000000))
    PEAK=$(tail -1 "$WORK/peak")
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
best_small="" best_large="" best_resume="" peak_small=0 peak_large=0 peak_resume=0
for ((r = 1; r <= ROUNDS; r++)); do
    rm -rf "$WORK/out-small" "$WORK/out-large"
    run_once "$WORK/small" "$WORK/out-small"
    echo "round $r: $SMALL documents: $TIME ms, peak $PEAK kB"
    [ -z "$best_small" ] || [ "$TIME" -lt "$best_small" ] && best_small=$TIME
    ((PEAK > peak_small)) && peak_small=$PEAK
    run_once "$WORK/large" "$WORK/out-large"
    echo "round $r: $LARGE documents: $TIME ms, peak $PEAK kB"
    [ -z "$best_large" ] || [ "$TIME" -lt "$best_large" ] && best_large=$TIME
    ((PEAK > peak_large)) && peak_large=$PEAK
    written=$(find "$WORK/out-large" -name '*.pcx' | wc -l)
    [ "$written" -eq "$LARGE" ] || echo "  warning: $written PCX files of $LARGE" >&2
    run_once "$WORK/large" "$WORK/out-large" --skip-existing
    echo "round $r: $LARGE documents, resumed over the finished tree: $TIME ms, peak $PEAK kB"
    grep -q "$LARGE skipped" "$WORK/err" 2>/dev/null || true
    [ -z "$best_resume" ] || [ "$TIME" -lt "$best_resume" ] && best_resume=$TIME
    ((PEAK > peak_resume)) && peak_resume=$PEAK
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

awk -v s="$best_small" -v l="$best_large" -v r="$best_resume" -v ns="$SMALL" -v nl="$LARGE" \
    -v ps="$peak_small" -v pl="$peak_large" -v pr="$peak_resume" 'BEGIN {
    small = s / ns; large = l / nl
    printf "time per document: %.2f ms at %d, %.2f ms at %d: %.2fx (target at most 1.20x)\n", small, ns, large, nl, large / small
    printf "peak memory: %.1f MB at %d, %.1f MB at %d: %+.1f MB (target below +30 MB)\n", ps / 1024, ns, pl / 1024, nl, (pl - ps) / 1024
    printf "resumed run over %d finished documents: %.1f s against %.1f s, %.3fx (target at most 0.10x), peak %.1f MB\n", nl, r / 1000, l / 1000, r / l, pr / 1024
}'
