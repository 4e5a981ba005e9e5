#!/bin/bash
# End-to-end speed of the command-line conversion, side by side with Ghostscript's own
# PCX output and GraphicsMagick, on a real 40-page document with graphics. Builds nothing.
#
#   bench/end_to_end.sh [BIN_FOLDER]     (default build/bin; RUNS=3 to change;
#                                         WORK_TEMP=/dev/shm puts the working folders there)
#
# The document: the libtasn1 manual Debian ships (libtasn1-doc, 36 pages of text, tables
# and code) followed by four pages of charts and diagrams shipped with the nodejs and
# valgrind documentation; a synthetic A4 report when those are not installed (PAGES=40).
# The commands run interleaved, RUNS rounds of each in turn, so that a change of load hits
# all alike; each figure is the best round. Wall time, CPU time (user + system of the
# program and all its children) and peak memory (the largest process) are printed with
# the ratios the program is held to, and the load average before and after. CPU time per
# page compares what the pages past the document's first 10 add, for the program and for
# Ghostscript: start-up (a second Ghostscript for the second renderer among it) left out.
# A run that fails or writes the wrong number of files fails the benchmark (exit 1).
set -u
BIN=$(cd "${1:-build/bin}" && pwd) || exit 2
RASTRELLE=$BIN/rastrelle
PAGES=${PAGES:-40}
RUNS=${RUNS:-3}
[ -x "$RASTRELLE" ] || { echo "no program at $RASTRELLE" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs GNU time (apt-get install time)" >&2; exit 2; }

if ! command -v gm >/dev/null; then
    echo "installing GraphicsMagick..." >&2
    apt-get install -y -q graphicsmagick >/dev/null || { echo "cannot install gm" >&2; exit 2; }
fi

# The resolution the Ghostscript script renders at, so that all compare like for like.
RES=$(sed -n 's/^RESOLUTION=[^0-9]*\([0-9][0-9]*\).*/\1/p' "$BIN/ps/pdf2tiff.sh" 2>/dev/null | head -n 1)
RES=${RES:-144}

. "$(dirname "$0")/work_folders.sh"
DOC=$WORK/doc.pdf

. "$(dirname "$0")/real_documents.sh"

gs_pdf() { # output, inputs...: one PDF of all the inputs
    local out=$1
    shift
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$out" "$@" >/dev/null 2>&1
}

if real_graphics_document "$DOC" "$WORK"; then
    PAGES=$(page_count "$DOC")
    DESCRIPTION="libtasn1 manual + 4 figure pages (Debian documentation), $PAGES pages"
else
    # A4 pages with a heading, lines of text and filled shapes in grey and colour.
    gs_pdf "$DOC" - <<PS
<< /PageSize [595 842] >> setpagedevice
/Helvetica-Bold findfont 28 scalefont /big exch def
/Times-Roman findfont 11 scalefont /body exch def
1 1 $PAGES { /n exch def
  big setfont 60 770 moveto (Report page ) show n 3 string cvs show
  body setfont
  0 1 40 { /i exch def 60 740 i 14 mul sub moveto
    (The quick brown fox jumps over the lazy dog, line ) show i 3 string cvs show } for
  0.2 0.4 0.8 setrgbcolor 60 80 200 120 rectfill
  0.9 0.3 0.1 setrgbcolor newpath 420 140 70 0 360 arc fill
  0 setgray 3 setlinewidth newpath 60 60 moveto 535 60 lineto 535 220 lineto stroke
  showpage } for
PS
    DESCRIPTION="synthetic A4 report, $PAGES pages (the Debian documentation is not installed)"
fi
# The first 10 pages alone, for memory against the page count.
gs_pdf "$WORK/short.pdf" -dFirstPage=1 -dLastPage=10 "$DOC"
# A long document for the first page only.
LONG=$WORK/long.pdf
gs_pdf "$LONG" - <<PS
<< /PageSize [595 842] >> setpagedevice
/Times-Roman findfont 11 scalefont setfont
1 1 200 { /n exch def 0 1 50 { 14 mul 60 exch moveto (Line after line of text ) show n 4 string cvs show } for showpage } for
PS

# The commands, by name: expected PCX files, then the command with @OUT@ for a fresh folder.
NAMES=()
declare -A EXPECTED COMMAND
add() { NAMES+=("$1"); EXPECTED[$1]=$2; shift 2; COMMAND[${NAMES[-1]}]=$(printf '%q ' "$@"); }
add ours "$PAGES" "$RASTRELLE" --convert --method gs --quiet --out @OUT@ "$DOC"
add gs "$PAGES" gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pcx24b -r"$RES" -sOutputFile=@OUT@/p-%03d.pcx "$DOC"
add bw "$PAGES" "$RASTRELLE" --convert --method bw --quiet --out @OUT@ "$DOC"
add acrobat "$PAGES" "$RASTRELLE" --convert --method acrobat --quiet --out @OUT@ "$DOC"
add gflax "$PAGES" "$RASTRELLE" --convert --method gflax --pages "$PAGES" --resolution "$RES" --quiet --out @OUT@ "$DOC"
add short 10 "$RASTRELLE" --convert --method gs --quiet --out @OUT@ "$WORK/short.pdf"
add gs_short 10 gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pcx24b -r"$RES" -sOutputFile=@OUT@/p-%03d.pcx "$WORK/short.pdf"
add first 1 "$RASTRELLE" --convert --method gs --first-page --quiet --out @OUT@ "$LONG"
add one 1 gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pcx24b -r"$RES" -dFirstPage=1 -dLastPage=1 -sOutputFile=@OUT@/one.pcx "$LONG"
add gm "$PAGES" gm convert -density "$RES" "$DOC" +adjoin @OUT@/g-%03d.pcx

declare -A WALL CPU RSS
BROKEN=0
once() { # name, round: runs the command once and keeps its best figures
    local name=$1 out=$WORK/out-$1-$2 line wall user sys rss cpu count
    mkdir -p "$out"
    line=${COMMAND[$name]//@OUT@/$(printf '%q' "$out")}
    if ! eval env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/time \
        -f "'%e %U %S %M'" -o "$WORK/time" "$line" >/dev/null 2>"$WORK/err"; then
        echo "FAILED: $name: $(head -c 400 "$WORK/err")" >&2
        BROKEN=1
    fi
    read -r wall user sys rss <"$WORK/time"
    cpu=$(echo "$user + $sys" | bc -l)
    count=$(find "$out" -iname '*.pcx' | wc -l)
    rm -rf "$out"
    if [ "$count" -ne "${EXPECTED[$name]}" ]; then
        echo "FAILED: $name wrote $count PCX files, expected ${EXPECTED[$name]}" >&2
        BROKEN=1
    fi
    [ -z "${WALL[$name]:-}" ] || [ "$(echo "$wall < ${WALL[$name]}" | bc -l)" -eq 1 ] && WALL[$name]=$wall
    [ -z "${CPU[$name]:-}" ] || [ "$(echo "$cpu < ${CPU[$name]}" | bc -l)" -eq 1 ] && CPU[$name]=$cpu
    [ -z "${RSS[$name]:-}" ] || [ "$rss" -gt "${RSS[$name]}" ] && RSS[$name]=$rss
}

echo "$DESCRIPTION, $RES dpi, best of $RUNS interleaved rounds"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((r = 1; r <= RUNS; r++)); do
    for name in "${NAMES[@]}"; do once "$name" "$r"; done
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
echo
printf '%-10s %6s %9s %9s %9s\n' "" files "wall s" "cpu s" "peak MB"
for name in "${NAMES[@]}"; do
    printf '%-10s %6d %9.2f %9.2f %9.1f\n' "$name" "${EXPECTED[$name]}" "${WALL[$name]}" \
        "${CPU[$name]}" "$(echo "${RSS[$name]} / 1024" | bc -l)"
done

ratio() { # label, numerator, denominator, comparison, target
    local value met=no
    value=$(echo "$2 / $3" | bc -l)
    [ "$(echo "$value $4 $5" | bc -l)" -eq 1 ] && met=yes
    printf '%-36s %5.2f   (target %s %s: %s)\n' "$1" "$value" "$4" "$5" "$met"
}
echo
echo "ratios:"
ratio "ours(gs) / gs pcx24b, wall" "${WALL[ours]}" "${WALL[gs]}" "<=" 1.2
ratio "ours(gs) / gs pcx24b, cpu" "${CPU[ours]}" "${CPU[gs]}" "<=" 1.3
# What each page adds, start-up left out: the 30 pages the full document has beyond the
# short one (the document's own first 10), for both.
ratio "ours(gs) / gs pcx24b, cpu per page" "$(echo "${CPU[ours]} - ${CPU[short]}" | bc -l)" \
    "$(echo "${CPU[gs]} - ${CPU[gs_short]}" | bc -l)" "<=" 1.3
ratio "bw / gs pcx24b, wall" "${WALL[bw]}" "${WALL[gs]}" "<=" 1.2
ratio "acrobat / gs pcx24b, wall" "${WALL[acrobat]}" "${WALL[gs]}" "<=" 1.2
ratio "gflax / gs pcx24b, wall" "${WALL[gflax]}" "${WALL[gs]}" "<=" 1.2
ratio "first page / gs one page, wall" "${WALL[first]}" "${WALL[one]}" "<=" 3
ratio "peak memory, $PAGES pages / 10 pages" "${RSS[ours]}" "${RSS[short]}" "<=" 1.1
ratio "gm / ours(gs), wall" "${WALL[gm]}" "${WALL[ours]}" ">=" 5
if [ "$BROKEN" -ne 0 ]; then
    echo "the benchmark is void: a run above failed" >&2
    exit 1
fi
