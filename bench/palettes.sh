#!/bin/bash
# The palette's cost: --colors 256 (and 16, and 256 with --dither) against the default
# 24-bit output on one 40-page document, every method's run taken in turn (interleaved),
# so that a change in the machine's load falls on all alike. Builds nothing.
#
#   bench/palettes.sh [BIN_FOLDER]     (default build/bin; PAGES=40 RUNS=3 to change)
#
# Prints the median time of each, its ratio to the 24-bit output (target for --colors 256:
# at most 1.5) and the load average before and after.
set -u
BIN=$(cd "${1:-build/bin}" && pwd) || exit 2
RASTRELLE=$BIN/rastrelle
PAGES=${PAGES:-40}
RUNS=${RUNS:-3}
[ -x "$RASTRELLE" ] || { echo "no program at $RASTRELLE" >&2; exit 2; }

. "$(dirname "$0")/work_folders.sh"
DOC=$WORK/doc.pdf

# A4 pages with text, colour shapes and a smooth colour ramp (many colours to quantise).
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$DOC" - <<PS >/dev/null
<< /PageSize [595 842] >> setpagedevice
/Times-Roman findfont 11 scalefont /body exch def
1 1 $PAGES { /n exch def
  body setfont
  0 1 30 { /i exch def 60 740 i 14 mul sub moveto
    (The quick brown fox jumps over the lazy dog, line ) show i 3 string cvs show } for
  0 1 99 { /i exch def i 100 div 0.5 1 i 100 div sub setrgbcolor
    60 i 3 mul add 80 3 200 rectfill } for
  0.9 0.3 0.1 setrgbcolor newpath 460 180 70 0 360 arc fill
  showpage } for
PS

NAMES=("24-bit (default)" "--colors 256" "--colors 256 --dither" "--colors 16")
OPTIONS=("" "--colors 256" "--colors 256 --dither" "--colors 16")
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
BASE=$(echo "${TIMES[0]}" | median)
echo "$PAGES pages A4, median of $RUNS runs, interleaved"
for i in "${!NAMES[@]}"; do
    t=$(echo "${TIMES[$i]}" | median)
    printf '%-24s %7.2f s  %5.2fx the 24-bit output\n' "${NAMES[$i]}" "$(echo "$t / 1000" | bc -l)" \
        "$(echo "$t / $BASE" | bc -l)"
done
T256=$(echo "${TIMES[1]}" | median)
if [ "$(echo "$T256 <= 1.5 * $BASE" | bc -l)" = 1 ]; then
    echo "--colors 256 within 1.5x: yes"
else
    echo "--colors 256 within 1.5x: NO"
fi
exit "$BROKEN"
