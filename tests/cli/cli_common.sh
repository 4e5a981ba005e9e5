# shellcheck shell=bash disable=SC2034  # PY and the tools are for the sourcing scripts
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
# shellcheck source=../support/fixture_store.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/fixture_store.sh"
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

# A PCX file starts with the manufacturer byte 10 (read by the shell itself: the checks of
# hundreds of pages started three programs each).
is_pcx() {
    local first=
    [ -s "$1" ] && LC_ALL=C IFS= read -r -n 1 -d '' first <"$1"
    [ "$first" = $'\n' ]
}

# A small PDF with the given number of pages: text, a grey shape and a coloured square
# whose place and colour tell the pages apart.
make_pdf() { # path, pages
    pdf_from_postscript "$1" <<PS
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

# The tests' strict PCX reader (header, size, resolution and every run checked) and pixel
# references, built beside the program (tests/nconvert), or where RASTRELLE_TEST_TOOLS says
# (for a program installed elsewhere).
TOOLS=${RASTRELLE_TEST_TOOLS:-$(dirname "$RASTRELLE")}
PCX_CHECK=$TOOLS/pcx_check
GREY_REFERENCE=$TOOLS/grey_reference
# The system's Python (Debian's, with Pillow): one found first on the PATH may start far
# more slowly (a version manager's wrapper takes seconds on a busy machine).
PY=python3
[ -x /usr/bin/python3 ] && PY=/usr/bin/python3
BW_THRESHOLD=0.49216 # THRESHOLD in appfiles/bw/convert.sh

# Renders the reference of page PAGE of PDF into REFS: PAGE.raw (the pixels, RGB or one
# byte a pixel) and PAGE.size (WIDTHxHEIGHT).
page_reference() { # pdf, page, dpi, kind, refs
    local pdf=$1 page=$2 dpi=$3 kind=$4 refs=$5
    local poppler_dpi=(-r "$dpi")
    [[ $dpi == *x* ]] && poppler_dpi=(-rx "${dpi%x*}" -ry "${dpi#*x}")
    local gs_page=(gs -q -dSAFER -dBATCH -dNOPAUSE "-r$dpi" "-dFirstPage=$page" "-dLastPage=$page")
    case $kind in
    colour)
        "${gs_page[@]}" -sDEVICE=pcx24b -sOutputFile="$refs/$page.pcx" "$pdf" &&
            convert "$refs/$page.pcx" -depth 8 -print '%wx%h' "rgb:$refs/$page.raw" \
                >"$refs/$page.size" ;;
    bw)
        "${gs_page[@]}" -sDEVICE=pgmraw -dNOINTERPOLATE -dUseFastColor \
            -sOutputFile="$refs/$page.pgm" "$pdf" &&
            "$GREY_REFERENCE" cut "$refs/$page.pgm" "$BW_THRESHOLD" "$refs/$page.raw" \
                "$refs/$page.size" ;;
    poppler)
        pdftoppm -aa no -aaVector no "${poppler_dpi[@]}" -f "$page" -l "$page" -singlefile \
            "$pdf" "$refs/$page" &&
            convert "$refs/$page.ppm" -depth 8 -print '%wx%h' "rgb:$refs/$page.raw" \
                >"$refs/$page.size" ;;
    esac
}

# The PCX file must hold page PAGE of PDF exactly, pixel for pixel, as the method's renderer
# draws it at DPI dots per inch (or XxY: X across, Y down), which is checked here through
# an independent path. KIND:
#   colour  Ghostscript's own PCX output of the page (-sDEVICE=pcx24b);
#   bw      a grey PCX holding Ghostscript's grey rendering of the page (the black-and-white
#           renderer's colour to grey) cut at the renderer's threshold: black below it,
#           white from it on, nothing else;
#   poppler poppler's own rendering of the page (pdftoppm, without antialiasing, as the
#           built-in components render).
expect_page() { # what, pcx, pdf, page, dpi, kind
    local what=$1 pcx=$2 pdf=$3 page=$4 dpi=$5 kind=$6
    local raw=$WORK/page.raw size planes=rgb
    # Each reference page is made once: here for this suite, and in the fixture store for
    # the same document's page in any suite.
    local refs digest
    refs=$WORK/ref-pages/$(basename "$pdf")-$dpi-$kind
    mkdir -p "$refs"
    if [ ! -f "$refs/$page.raw" ]; then
        digest=$(sha256sum <"$pdf")
        made_once "page $page of ${digest%% *} at $dpi, $kind, $BW_THRESHOLD" \
            "$refs/$page.raw" "$refs/$page.size" -- page_reference "$pdf" "$page" "$dpi" "$kind" "$refs" ||
            { failed "$what: no reference for page $page of $pdf"; return; }
    fi
    local ref=$refs/$page.raw
    size=$(cat "$refs/$page.size")
    [ "$kind" = bw ] && planes=gray
    if ! "$PCX_CHECK" "$pcx" "${size%x*}" "${size#*x}" "$planes" 1 "$dpi" \
        --pixels "$raw" 2>"$WORK/page-check.txt"; then
        failed "$what: $(cat "$WORK/page-check.txt")"
        return
    fi
    if ! cmp -s "$ref" "$raw"; then
        local differing
        differing=$(cmp -l "$ref" "$raw" | wc -l)
        failed "$what: $pcx is not page $page of $pdf at $dpi dpi: $differing bytes of the pixels differ"
    fi
}

# Whatever still runs that matches the pgrep pattern half a second on (nothing, at once,
# when nothing does).
still_running() { # pattern
    local _
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        pgrep -f "$1" >/dev/null || return 0
        sleep 0.05
    done
    pgrep -af "$1"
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
