# shellcheck shell=bash
# Shared by the command-line tests: a scratch folder with its own TEMP and settings
# folder, a runner without any display, PDF fixtures made with Ghostscript.
# Sourced with the rastrelle binary as $1.
set -u
RASTRELLE=${1:?usage: $0 PATH/TO/rastrelle}
RASTRELLE=$(cd "$(dirname "$RASTRELLE")" && pwd)/$(basename "$RASTRELLE") # tests change folder
WORK=$(mktemp -d)
trap 'chmod -R u+w "$WORK"; rm -rf "$WORK"' EXIT
export TEMP=$WORK/temp
export XDG_CONFIG_HOME=$WORK/config
mkdir -p "$TEMP" "$XDG_CONFIG_HOME"
STDOUT=$WORK/stdout.txt # what the last run wrote
STDERR=$WORK/stderr.txt
FAILURES=0

failed() {
    echo "FAIL: $*" >&2
    FAILURES=$((FAILURES + 1))
}

# Runs the program with no display at all; leaves STATUS, $STDOUT and $STDERR.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$RASTRELLE" "$@" \
        >"$STDOUT" 2>"$STDERR"
    STATUS=$?
}

expect_status() { # expected, what
    [ "$STATUS" -eq "$1" ] || failed "$2: exit $STATUS, expected $1 (stderr: $(head -c 600 "$STDERR"))"
}

# The file's lines must be exactly the given ones, in order.
expect_lines() { # file, what, lines...
    local file=$1 what=$2
    shift 2
    local expected=""
    [ $# -gt 0 ] && expected=$(printf '%s\n' "$@")
    [ "$(cat "$file")" = "$expected" ] || failed "$what: got [$(cat "$file")], expected [$expected]"
}

# The same, in any order: documents and page ranges converted side by side finish in any
# order.
expect_same_lines() { # file, what, lines...
    local file=$1 what=$2
    shift 2
    local expected=""
    [ $# -gt 0 ] && expected=$(printf '%s\n' "$@" | sort)
    [ "$(sort "$file")" = "$expected" ] || failed "$what: got [$(cat "$file")], expected [$expected] in any order"
}

expect_grep() { # fixed text, file, what
    grep -qF -- "$1" "$2" || failed "$3: \"$1\" not in $(basename "$2"): $(head -c 600 "$2")"
}

expect_no_grep() { # fixed text, file, what
    ! grep -qF -- "$1" "$2" || failed "$3: \"$1\" unexpectedly in $(basename "$2")"
}

# A PCX file starts with the manufacturer byte 10.
is_pcx() {
    [ -s "$1" ] && [ "$(head -c 1 "$1" | od -An -tu1 | tr -d ' ')" = 10 ]
}

# A small PDF with the given number of pages: text, a grey shape and a coloured square
# whose place and colour tell the pages apart.
make_pdf() { # path, pages
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$1" - <<PS >/dev/null
<< /PageSize [144 144] >> setpagedevice
/Helvetica findfont 18 scalefont setfont
1 1 $2 { /n exch def
  0.6 setgray 20 60 100 50 rectfill
  n 2 mod 0 eq { 0.1 0.2 0.8 } { 0.9 0.1 0.1 } ifelse setrgbcolor
  n 3 mod 36 mul 4 add 114 26 26 rectfill
  0 setgray 20 20 moveto (Page ) show n 3 string cvs show
  showpage } for
PS
}

# The PCX file must show page PAGE of PDF as Ghostscript itself renders it at DPI dots
# per inch. The converter tests' strict reader decodes it (header, size, resolution and
# every run checked); the pixels may differ from Ghostscript's only as little as the way
# through JPEG and another renderer's edges explain: a root mean square difference of at
# most 3% and under 0.75% of the pixels more than 10% off. KIND is colour (three planes)
# or bw: a grey PCX of black and white only, compared with the page cut into black and
# white at the black-and-white renderer's threshold.
PCX_CHECK=$(cd "$(dirname "${BASH_SOURCE[0]}")/../nconvert" && pwd)/pcx_check.py
expect_page() { # what, pcx, pdf, page, dpi, kind
    local what=$1 pcx=$2 pdf=$3 page=$4 dpi=$5 kind=$6
    local ref=$WORK/page-ref.png got=$WORK/page-got.png raw=$WORK/page.raw
    local size pixels planes=rgb rmse off
    # Ghostscript renders each document once for each resolution.
    local pages=$WORK/gs-pages/$(basename "$pdf")-$dpi
    if [ ! -d "$pages" ]; then
        mkdir -p "$pages"
        gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m "-r$dpi" -sOutputFile="$pages/%d.png" \
            "$pdf" || failed "$what: gs cannot render $pdf"
    fi
    cp "$pages/$page.png" "$ref" 2>/dev/null || { failed "$what: gs made no page $page"; return; }
    size=$(identify -format '%wx%h' "$ref")
    pixels=$((${size%x*} * ${size#*x}))
    if [ "$kind" = bw ]; then
        planes=gray
        convert "$ref" +profile '*' -grayscale Rec601Luma -threshold 49.216% "$ref"
    fi
    if ! python3 "$PCX_CHECK" "$pcx" "${size%x*}" "${size#*x}" "$planes" 1 "$dpi" \
        --pixels "$raw" 2>"$WORK/page-check.txt"; then
        failed "$what: $(cat "$WORK/page-check.txt")"
        return
    fi
    convert -size "$size" -depth 8 "$planes:$raw" "$got"
    if [ "$kind" = bw ]; then
        convert "$got" -threshold 50% "$WORK/page-cut.png"
        off=$(compare -metric AE -fuzz 12.5% "$got" "$WORK/page-cut.png" null: 2>&1)
        [ "$off" = 0 ] || failed "$what: $pcx is not black and white: $off grey pixels"
    fi
    rmse=$(compare -metric RMSE "$ref" "$got" null: 2>&1 | sed -n 's/.*(\(.*\))$/\1/p')
    off=$(compare -metric AE -fuzz 10% "$ref" "$got" null: 2>&1)
    awk -v r="$rmse" -v o="$off" -v n="$pixels" 'BEGIN {
        number = "^[0-9.]+(e[-+]?[0-9]+)?$"
        exit !(r ~ number && o ~ number && r <= 0.03 && o <= 0.0075 * n) }' ||
        failed "$what: $pcx is not page $page of $pdf at $dpi dpi: RMSE ${rmse:-?}, ${off:-?} of $pixels pixels off"
}

finish() {
    # Nothing of the user's settings may be read or written from the command line.
    if [ -n "$(ls -A "$XDG_CONFIG_HOME")" ]; then
        failed "settings were written: $(ls -AR "$XDG_CONFIG_HOME")"
    fi
    if [ "$FAILURES" -ne 0 ]; then
        echo "$FAILURES failure(s)" >&2
        exit 1
    fi
    echo "all passed"
}
