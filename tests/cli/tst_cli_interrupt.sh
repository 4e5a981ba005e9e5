#!/bin/bash
# Stopping a conversion: a termination request ends Ghostscript and the converter, leaves
# no page image and no half-written PCX file, lists every PCX file that was written, and
# exits 143. A killed program leaves nothing running, and the next run with the same TEMP
# gets exactly its own pages.
source "$(dirname "$0")/cli_common.sh"

pdf_from_postscript "$WORK/long.pdf" <<'PS'
<< /PageSize [595 842] >> setpagedevice
/Times-Roman findfont 11 scalefont setfont
1 1 400 { pop 0 1 50 { 14 mul 60 exch moveto (Line after line of text to render) show } for showpage } for
PS
make_pdf "$WORK/three.pdf" 3

# Starts a conversion of the long document in the background, once the first pages are out.
start_long_run() { # output folder
    mkdir -p "$1"
    env -u DISPLAY "$RASTRELLE" --convert --quiet --out "$1" "$WORK/long.pdf" >"$STDOUT" 2>"$STDERR" &
    program=$!
    for _ in $(seq 400); do
        [ "$(ls "$1" | wc -l)" -ge 3 ] && break
        sleep 0.05
    done
    pgrep -f "$TEMP/rastrelle-run" >/dev/null || failed "Ghostscript never started"
}

nothing_left_running() { # what
    for _ in $(seq 40); do
        pgrep -f "$TEMP/rastrelle-run" >/dev/null || return 0
        sleep 0.05
    done
    failed "$1: still running: $(pgrep -af "$TEMP/rastrelle-run")"
    pkill -KILL -f "$TEMP/rastrelle-run"
}

# -- a termination request ----------------------------------------------------------------
start_long_run "$WORK/out"
kill -TERM "$program"
wait "$program"
STATUS=$?
expect_status 143 "terminated"
expect_grep "stopped" "$STDERR" "terminated"
nothing_left_running "terminated"
[ -z "$(find "$TEMP" -iname '*.jpg')" ] || failed "terminated: page images left in TEMP"
[ -z "$(ls -A "$TEMP" | grep -v '^nconvert.exe$')" ] || failed "terminated: TEMP holds $(ls -A "$TEMP")"
listed=$(sort "$STDOUT")
written=$(find "$WORK/out" -type f | sort)
[ -n "$written" ] || failed "terminated: nothing was written before the stop"
[ "$listed" = "$written" ] || failed "terminated: listed and written differ: $(diff <(echo "$listed") <(echo "$written"))"
for f in $written; do
    is_pcx "$f" || failed "terminated: $f is not a whole PCX file"
done

# -- killed outright, then a new run with the same TEMP -----------------------------------
start_long_run "$WORK/killed"
kill -KILL "$program"
wait "$program" 2>/dev/null
nothing_left_running "killed"
mkdir -p "$WORK/next"
run --convert --quiet --out "$WORK/next" "$WORK/three.pdf"
expect_status 0 "after a killed run"
expect_same_lines "$STDOUT" "after a killed run: PCX files" \
    "$WORK/next/three-001.pcx" "$WORK/next/three-002.pcx" "$WORK/next/three-003.pcx"
[ "$(ls "$WORK/next" | wc -l)" -eq 3 ] || failed "after a killed run: $(ls "$WORK/next")"
[ -z "$(ls -d "$TEMP"/rastrelle-run-* 2>/dev/null)" ] ||
    failed "the killed run's working folder was not cleared up"
[ -z "$(find "$WORK/killed" -name '.*')" ] || failed "killed: a half-written file was left behind"

finish
