#!/bin/bash
# -batch: many conversions by one process, as the program runs the converter. Each page is
# answered with one line (the exit status a command line would give, a tab, its message)
# and its file is byte for byte the one a command line writes; a page that fails fails
# alone. A stop ends the process: a page that had its name when the stop came is answered
# first and whole, one under way leaves nothing.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

convert -seed 7 -size 64x48 plasma: "$WORK/in.jpg"
convert -size 40x30 gradient:black-white -depth 8 "$WORK/grey.pgm"
mkdir "$WORK/one" "$WORK/batch"
odd=$(printf 'bad\377\376name.pcx')
hex=$(printf '%s' "$WORK/batch/$odd" | od -An -tx1 | tr -d ' \n')

# name | the arguments of one page, separated by '|'; @B@ the batch's folder, @O@ the one
# for the command lines | expected answer
PAGES=(
    "colour|-out|pcx|-c|1|-o|@B@/colour.pcx|@W@/in.jpg|0	"
    "black and white|-mono|-c|1|-o|@B@/mono.pcx|@W@/in.jpg|0	"
    "grey|-c|0|-dpi|204x196|-o|@B@/grey.pcx|@W@/grey.pgm|0	"
    "missing input|-c|1|-o|@B@/none.pcx|@W@/missing.jpg|1	nconvert: @W@/missing.jpg: cannot open: No such file or directory"
    "wrong arguments|-c|7|-o|@B@/bad.pcx|@W@/in.jpg|2	nconvert: unsupported compression '7' (0 or 1)"
    "after a failure|-colors|16|-c|1|-o|@B@/p16.pcx|@W@/in.jpg|0	"
)
: >"$WORK/requests"
expected=()
for row in "${PAGES[@]}"; do
    IFS='|' read -r -a fields <<<"${row//@W@/$WORK}"
    args=("${fields[@]:1:${#fields[@]}-2}")
    printf '%s\0' "${args[@]//@B@/$WORK/batch}" >>"$WORK/requests"
    printf '\0' >>"$WORK/requests"
    expected+=("${fields[-1]}")
    # The same page by a command line of its own.
    "$NCONVERT" "${args[@]//@B@/$WORK/one}" 2>/dev/null
done
# And a name that is not valid text, as its bytes.
printf '%s\0' -c 1 -ohex "$hex" "$WORK/in.jpg" '' >>"$WORK/requests"
expected+=("0	")

"$NCONVERT" -batch <"$WORK/requests" >"$WORK/answers" 2>"$WORK/err"
status=$?
[ "$status" = 0 ] || failed "batch: exit status $status"
[ -s "$WORK/err" ] && failed "batch: said on standard error: $(cat "$WORK/err")"
mapfile -t answers <"$WORK/answers"
[ "${#answers[@]}" = "${#expected[@]}" ] || failed "batch: ${#answers[@]} answers, expected ${#expected[@]}"
for i in "${!expected[@]}"; do
    [ "${answers[$i]}" = "${expected[$i]}" ] ||
        failed "batch, page $((i + 1)): answer [${answers[$i]}], expected [${expected[$i]}]"
done
for file in colour.pcx mono.pcx grey.pcx p16.pcx; do
    cmp -s "$WORK/one/$file" "$WORK/batch/$file" || failed "batch: $file differs from a command line's"
done
cmp -s "$WORK/one/colour.pcx" "$WORK/batch/$odd" || failed "batch: the name given as bytes"
[ "$(ls "$WORK/batch" | wc -l)" = 5 ] || failed "batch: the folder holds $(ls -A "$WORK/batch")"

# A page that comes in pieces is answered once whole; input that ends in the middle of a
# page is a wrong request: exit status 2, nothing written.
rm -f "$WORK/batch/"*
{
    printf '%s\0' -c 1 -o
    sleep 0.2
    printf '%s\0' "$WORK/batch/late.pcx" "$WORK/in.jpg" ''
    printf '%s\0' -c 1 -o "$WORK/batch/cut.pcx"
} | "$NCONVERT" -batch >"$WORK/answers"
status=$?
[ "$status" = 2 ] || failed "cut request: exit status $status, expected 2"
[ "$(cat "$WORK/answers")" = "0	" ] || failed "pieces: answers [$(cat "$WORK/answers")]"
[ "$(ls -A "$WORK/batch")" = late.pcx ] || failed "pieces: the folder holds $(ls -A "$WORK/batch")"

# Stops, delivered by strace as a system call is entered. As the first page's file takes
# its name: that page is answered, whole, and only then does the stop end the process,
# before the second page. While a page is written: no answer and nothing left.
# name | system calls | expected answers | expected folder
STOPS=(
    "stopped as the file takes its name|rename,renameat,renameat2,linkat|0	|a.pcx"
    "stopped while writing|write|"
)
if strace -o /dev/null true 2>/dev/null; then
    for row in "${STOPS[@]}"; do
        IFS='|' read -r name calls answer listing <<<"$row"
        rm -f "$WORK/batch/"* "$WORK/batch/".nc-*
        printf '%s\0' -c 1 -o "$WORK/batch/a.pcx" "$WORK/in.jpg" '' \
            -c 1 -o "$WORK/batch/b.pcx" "$WORK/in.jpg" '' >"$WORK/requests"
        # The leak checker cannot run under a tracer; the other checks stay on.
        ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" \
            strace -f -o /dev/null -e trace="$calls" -e inject="$calls":signal=SIGINT:when=1 \
            "$NCONVERT" -batch <"$WORK/requests" >"$WORK/answers"
        actual=$?
        [ "$actual" = 130 ] || failed "$name: exit status $actual, expected 130"
        [ "$(cat "$WORK/answers")" = "$answer" ] ||
            failed "$name: answers [$(cat "$WORK/answers")], expected [$answer]"
        [ "$(ls -A "$WORK/batch" | tr '\n' ' ' | sed 's/ $//')" = "$listing" ] ||
            failed "$name: folder holds [$(ls -A "$WORK/batch")], expected [$listing]"
        if [ -n "$listing" ]; then
            cmp -s "$WORK/batch/a.pcx" "$WORK/one/colour.pcx" || failed "$name: wrong content"
        fi
    done
else
    echo "note: strace cannot trace here; the stop cases were not run" >&2
fi

finish
