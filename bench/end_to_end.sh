#!/bin/bash
# End-to-end speed of the command-line conversion, side by side with Ghostscript's own
# PCX output and GraphicsMagick, on one multi-page document. Builds nothing.
#
#   bench/end_to_end.sh [BIN_FOLDER]     (default build/bin; PAGES=40 RUNS=3 to change)
#
# Prints pages per second for each (best of RUNS) and the time ratios against their
# targets. A run that fails or writes the wrong number of files fails the benchmark (exit 1):
# its time means nothing.
set -u
BIN=$(cd "${1:-build/bin}" && pwd) || exit 2
RASTRELLE=$BIN/rastrelle
PAGES=${PAGES:-40}
RUNS=${RUNS:-3}
[ -x "$RASTRELLE" ] || { echo "no program at $RASTRELLE" >&2; exit 2; }

if ! command -v gm >/dev/null; then
    echo "installing GraphicsMagick..." >&2
    apt-get install -y -q graphicsmagick >/dev/null || { echo "cannot install gm" >&2; exit 2; }
fi

# The resolution the Ghostscript script renders at, so that all compare like for like.
RES=$(sed -n 's/^RESOLUTION=[^0-9]*\([0-9][0-9]*\).*/\1/p' "$BIN/ps/pdf2tiff.sh" 2>/dev/null | head -n 1)
[ -n "$RES" ] || RES=$(grep -o -- "-r[0-9][0-9]*" "$BIN/ps/pdf2tiff.sh" 2>/dev/null | head -n 1 | tr -d -- "-r")
RES=${RES:-144}

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export TEMP=$WORK/temp XDG_CONFIG_HOME=$WORK/config
mkdir -p "$TEMP" "$XDG_CONFIG_HOME"
DOC=$WORK/doc.pdf

# A4 pages with a heading, lines of text and filled shapes in grey and colour.
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$DOC" - <<PS >/dev/null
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

# Runs the command RUNS times into a fresh folder each; sets BEST (seconds) and COUNT
# (PCX files of the last run).
BROKEN=0
measure() { # name, expected PCX files, command with @OUT@ for the output folder
    local name=$1 expected=$2 best="" out start end t
    shift 2
    for ((r = 1; r <= RUNS; r++)); do
        out=$WORK/out-$name-$r
        mkdir -p "$out"
        local args=("${@//@OUT@/$out}")
        start=$(date +%s%N)
        if ! env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${args[@]}" >/dev/null 2>"$WORK/err"; then
            echo "FAILED: $name: $(head -c 400 "$WORK/err")" >&2
            BROKEN=1
        fi
        end=$(date +%s%N)
        t=$(((end - start) / 1000000))
        [ -z "$best" ] || [ "$t" -lt "$best" ] && best=$t
        COUNT=$(find "$out" -iname '*.pcx' | wc -l)
        rm -rf "$out"
    done
    BEST=$best
    printf '%-34s %7.2f s  %6.1f pages/s  (%d PCX files)\n' "$name" \
        "$(echo "$best / 1000" | bc -l)" "$(echo "$expected * 1000 / $best" | bc -l)" "$COUNT"
    if [ "$COUNT" -ne "$expected" ]; then
        echo "FAILED: $name wrote $COUNT PCX files, expected $expected" >&2
        BROKEN=1
    fi
}

echo "$PAGES pages A4, $RES dpi, best of $RUNS"
measure "rastrelle --method gs" "$PAGES" "$RASTRELLE" --convert --method gs --quiet --out @OUT@ "$DOC"
T_OURS=$BEST
measure "gs -sDEVICE=pcx24b (direct)" "$PAGES" gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pcx24b -r"$RES" \
    -sOutputFile=@OUT@/p-%03d.pcx "$DOC"
T_GS=$BEST
measure "gm convert" "$PAGES" gm convert -density "$RES" "$DOC" +adjoin @OUT@/g-%03d.pcx
T_GM=$BEST
measure "rastrelle --method bw" "$PAGES" "$RASTRELLE" --convert --method bw --quiet --out @OUT@ "$DOC"
T_BW=$BEST
measure "rastrelle --method acrobat" "$PAGES" "$RASTRELLE" --convert --method acrobat --quiet \
    --out @OUT@ "$DOC"
T_ACRO=$BEST
measure "rastrelle --method gflax" "$PAGES" "$RASTRELLE" --convert --method gflax --pages "$PAGES" \
    --resolution "$RES" --quiet --out @OUT@ "$DOC"
T_GFLAX=$BEST

# First page only of a long document, against Ghostscript rendering that one page.
LONG=$WORK/long.pdf
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$LONG" - <<PS >/dev/null
<< /PageSize [595 842] >> setpagedevice
/Times-Roman findfont 11 scalefont setfont
1 1 200 { /n exch def 0 1 50 { 14 mul 60 exch moveto (Line after line of text ) show n 4 string cvs show } for showpage } for
PS
measure "rastrelle --first-page (200 pages)" 1 "$RASTRELLE" --convert --method gs --first-page \
    --quiet --out @OUT@ "$LONG"
T_FIRST=$BEST
measure "gs one page (pcx24b)" 1 gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pcx24b -r"$RES" \
    -dFirstPage=1 -dLastPage=1 -sOutputFile=@OUT@/one.pcx "$LONG"
T_ONE=$BEST

ratio() { # label, numerator, denominator, comparison, target
    local value
    value=$(echo "$2 / $3" | bc -l)
    local met=no
    [ "$(echo "$value $4 $5" | bc -l)" -eq 1 ] && met=yes
    printf '%-28s %5.2f   (target %s %s: %s)\n' "$1" "$value" "$4" "$5" "$met"
}
echo
echo "time ratios:"
ratio "ours(gs) / direct gs" "$T_OURS" "$T_GS" "<=" 1.2
ratio "gm / ours(gs)" "$T_GM" "$T_OURS" ">=" 5
ratio "bw / direct gs" "$T_BW" "$T_GS" "<=" 1.2
ratio "acrobat / direct gs" "$T_ACRO" "$T_GS" "<=" 1.3
ratio "gflax / direct gs" "$T_GFLAX" "$T_GS" "<=" 1.3
ratio "first page / gs one page" "$T_FIRST" "$T_ONE" "<=" 3
if [ "$BROKEN" -ne 0 ]; then
    echo "the benchmark is void: a run above failed" >&2
    exit 1
fi
