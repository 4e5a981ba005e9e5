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

# A small PDF with the given number of pages (text and a filled shape on each).
make_pdf() { # path, pages
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$1" - <<PS >/dev/null
<< /PageSize [144 144] >> setpagedevice
/Helvetica findfont 18 scalefont setfont
1 1 $2 { /n exch def
  0.6 setgray 20 60 100 50 rectfill
  0 setgray 20 20 moveto (Page ) show n 3 string cvs show
  showpage } for
PS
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
