#!/bin/bash
# Stopping a conversion (Ctrl-C, a termination request) ends Ghostscript and the converter
# with it. A background job of a script ignores Ctrl-C, so the test asks it to terminate.
source "$(dirname "$0")/common.sh"

gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$WORK/long.pdf" - <<'PS' >/dev/null
<< /PageSize [595 842] >> setpagedevice
/Times-Roman findfont 11 scalefont setfont
1 1 400 { pop 0 1 50 { 14 mul 60 exch moveto (Line after line of text to render) show } for showpage } for
PS
mkdir -p "$WORK/out"
env -u DISPLAY "$RASTRELLE" --convert --quiet --out "$WORK/out" "$WORK/long.pdf" >"$STDOUT" 2>"$STDERR" &
program=$!

# Wait until Ghostscript is at work on the document.
for _ in $(seq 200); do
    pgrep -f "$TEMP" >/dev/null && ls "$TEMP"/ps/current*.jpg >/dev/null 2>&1 && break
    sleep 0.05
done
pgrep -f "$TEMP" >/dev/null || failed "Ghostscript never started"
kill -TERM "$program"
wait "$program"
STATUS=$?
expect_status 143 "terminated"
expect_grep "stopped" "$STDERR" "terminated"
sleep 0.3
if pgrep -f "$TEMP" >/dev/null; then
    failed "still running after the request to stop: $(pgrep -af "$TEMP")"
    pkill -KILL -f "$TEMP"
fi
[ -e "$TEMP/ps/current.pdf" ] && failed "the working copy was left in TEMP"

finish
