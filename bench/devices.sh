#!/bin/bash
# What a size and trimming cost: --size W against the same pages rendered at the
# resolution that gives that width (target: at most 1.1x), and --trim against the same run
# untrimmed (target: at most 1.2x), for each method, every run taken in turn (interleaved)
# so that a change in the machine's load falls on all alike. Builds nothing.
#
#   bench/devices.sh [BIN_FOLDER]     (default build/bin; PAGES=40 RUNS=5 to change)
#
# Prints the median time of each and its ratio to the run it is compared with.
set -u
BIN=$(cd "${1:-build/bin}" && pwd) || exit 2
RASTRELLE=$BIN/rastrelle
PAGES=${PAGES:-40}
RUNS=${RUNS:-5}
METHODS=${METHODS:-gs acrobat}
[ -x "$RASTRELLE" ] || { echo "no program at $RASTRELLE" >&2; exit 2; }

. "$(dirname "$0")/work_folders.sh"
DOC=$WORK/doc.pdf

# Pages 8 x 11 in of text with wide margins (something to trim): 1728 dots across is
# 216 dpi, a resolution -r takes.
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$DOC" - <<PS >/dev/null
<< /PageSize [576 792] >> setpagedevice
/Times-Roman findfont 11 scalefont setfont
1 1 $PAGES { pop
  0 1 40 { /i exch def 90 700 i 14 mul sub moveto
    (The quick brown fox jumps over the lazy dog, again and again, line ) show i 3 string cvs show } for
  showpage } for
PS

SIZE_DPI=216
NAMES=() OPTIONS=()
for method in $METHODS; do
    NAMES+=("$method -r $SIZE_DPI" "$method --size 1728" "$method --mono" "$method --mono --trim")
    OPTIONS+=("-m $method -r $SIZE_DPI" "-m $method --size 1728" "-m $method --mono" "-m $method --mono --trim")
done
declare -a TIMES
BROKEN=0
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((r = 1; r <= RUNS; r++)); do
    for i in "${!NAMES[@]}"; do
        out=$WORK/out-$i
        mkdir -p "$out"
        start=$(date +%s%N)
        # shellcheck disable=SC2086  # the options are meant to split
        env -u DISPLAY "$RASTRELLE" --convert -q ${OPTIONS[$i]} -o "$out" "$DOC" >/dev/null \
            2>"$WORK/err" || { echo "FAILED: ${NAMES[$i]}: $(head -c 300 "$WORK/err")" >&2; BROKEN=1; }
        end=$(date +%s%N)
        TIMES[$i]="${TIMES[$i]:-} $(((end - start) / 1000000))"
        count=$(find "$out" -name '*.pcx' | wc -l)
        [ "$count" -eq "$PAGES" ] || { echo "FAILED: ${NAMES[$i]}: $count files" >&2; BROKEN=1; }
        rm -rf "$out"
    done
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"

median() { tr ' ' '\n' | grep . | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
echo "$PAGES pages, median of $RUNS runs, interleaved"
for ((i = 0; i < ${#NAMES[@]}; i += 2)); do
    base=$(echo "${TIMES[$i]}" | median)
    t=$(echo "${TIMES[$((i + 1))]}" | median)
    printf '%-40s %6d ms\n' "${NAMES[$i]}" "$base"
    printf '%-40s %6d ms  %s x\n' "${NAMES[$((i + 1))]}" "$t" "$(awk -v a="$t" -v b="$base" 'BEGIN { printf "%.2f", a / b }')"
done
exit "$BROKEN"
