#!/bin/bash
# Where the working files go without TEMP: TMPDIR, then the user's own folders, then a
# private folder in the system's; one line when the named folder cannot be used. A run cut
# off by a broken pipe removes its folder; after a --jobs run is killed outright, its
# workers end and nothing of theirs is left once the next run is done.
source "$(dirname "$0")/cli_common.sh"

make_pdf "$WORK/doc.pdf" 2
mkdir "$WORK/out" "$WORK/tmpdir"
chmod 700 "$WORK/tmpdir"
echo "not a folder" >"$WORK/home-file"

# -- TMPDIR without TEMP, and a home that cannot hold anything -----------------------------
env -u TEMP -u XDG_RUNTIME_DIR -u XDG_CACHE_HOME -u DISPLAY HOME="$WORK/home-file" \
    TMPDIR="$WORK/tmpdir" "$RASTRELLE" --convert -q -r 20 -o "$WORK/out" "$WORK/doc.pdf" \
    >"$STDOUT" 2>"$STDERR"
STATUS=$?
expect_status 0 "TMPDIR"
expect_lines "$STDERR" "TMPDIR"
[ -e "$WORK/tmpdir/nconvert.exe" ] || failed "TMPDIR: nothing was placed in it: $(ls -A "$WORK/tmpdir")"

# The cache folder when TMPDIR names nothing usable.
env -u TEMP -u XDG_RUNTIME_DIR -u DISPLAY HOME="$WORK/home-file" XDG_CACHE_HOME="$WORK/cache" \
    TMPDIR="$WORK/nowhere" "$RASTRELLE" --convert -q -r 20 -o "$WORK/out" "$WORK/doc.pdf" \
    >"$STDOUT" 2>"$STDERR"
STATUS=$?
expect_status 0 "cache folder"
[ -n "$(find "$WORK/cache" -name nconvert.exe)" ] || failed "cache folder: not used"

# A TEMP that cannot be used is said once, and nothing is tried.
TEMP=$WORK/missing run --convert -r 20 -o "$WORK/out" "$WORK/doc.pdf" "$WORK/doc.pdf"
expect_status 1 "TEMP missing"
expect_lines "$STDERR" "TEMP missing" \
    "rastrelle: The temporary folder $WORK/missing (named by TEMP) does not exist."

# -- a broken pipe ends the run as a termination request does ------------------------------
pdf_from_postscript "$WORK/long.pdf" <<'PS'
<< /PageSize [595 842] >> setpagedevice
/Times-Roman findfont 11 scalefont setfont
1 1 150 { pop 0 1 50 { 14 mul 60 exch moveto (Line after line of text to render) show } for showpage } for
PS
cp "$WORK/long.pdf" "$WORK/long2.pdf"
mkdir "$WORK/piped"
env -u DISPLAY "$RASTRELLE" --convert -r 30 -o "$WORK/piped" "$WORK/long.pdf" 2>"$STDERR" |
    head -n 1 >"$STDOUT"
STATUS=${PIPESTATUS[0]}
expect_status 141 "broken pipe"
# The one line read is one page's PCX file: pages done side by side come in any order.
grep -qxE "$WORK/piped/long-[0-9]{3}\.pcx" "$STDOUT" && [ "$(wc -l <"$STDOUT")" = 1 ] ||
    failed "broken pipe: got [$(cat "$STDOUT")], expected one page's PCX file"
left=$(find "$TEMP" -mindepth 1 -maxdepth 1 -name 'rastrelle-run-*')
[ -z "$left" ] || failed "broken pipe: run folder left: $left"

# -- killed outright with two workers, then the next run -----------------------------------
workers_running() { pgrep -f "^$RASTRELLE --convert --worker" >/dev/null; }
mkdir "$WORK/killed" "$WORK/next"
env -u DISPLAY "$RASTRELLE" --convert -q -j 2 -r 30 -o "$WORK/killed" "$WORK/long.pdf" \
    "$WORK/long2.pdf" >/dev/null 2>&1 &
program=$!
for _ in $(seq 600); do
    [ "$(ls "$WORK/killed" | wc -l)" -ge 4 ] && break
    sleep 0.05
done
kill -KILL "$program"
wait "$program" 2>/dev/null
run --convert -q -r 20 -o "$WORK/next" "$WORK/doc.pdf"
expect_status 0 "the run after the kill"
for _ in $(seq 200); do
    workers_running || break
    sleep 0.05
done
workers_running && failed "killed: its workers still run: $(pgrep -af "^$RASTRELLE --convert --worker")"
left=$(find "$TEMP" -mindepth 1 -maxdepth 1 -name 'rastrelle-run-*')
[ -z "$left" ] || failed "killed: run folders left: $left"

finish
