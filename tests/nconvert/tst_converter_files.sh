#!/bin/bash
# How the output file lands: an existing file is replaced, the result has the
# usual permissions, and nothing else is left in the folder.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

convert -seed 7 -size 64x48 plasma: "$WORK/in.jpg"
convert "$WORK/in.jpg" rgb:"$WORK/expected.raw"
mkdir "$WORK/out"

# name | umask | expected mode
CASES=(
    "fresh file, umask 022|022|644"
    "over an existing file, umask 027|027|640"
    "over an existing file, umask 000|000|666"
)
for row in "${CASES[@]}"; do
    IFS='|' read -r name mask mode <<<"$row"
    (umask "$mask"; "$NCONVERT" -out pcx -c 1 -o "$WORK/out/page.pcx" "$WORK/in.jpg") \
        || { failed "$name: exit status $?"; continue; }
    [ "$(stat -c %a "$WORK/out/page.pcx")" = "$mode" ] \
        || failed "$name: mode $(stat -c %a "$WORK/out/page.pcx"), expected $mode"
    if ! convert "$WORK/out/page.pcx" rgb:"$WORK/actual.raw" \
        || ! cmp -s "$WORK/expected.raw" "$WORK/actual.raw"; then
        failed "$name: wrong content"
    fi
    [ "$(ls "$WORK/out")" = page.pcx ] || failed "$name: folder holds $(ls "$WORK/out")"
    head -c 70000 /dev/urandom >"$WORK/out/page.pcx" # junk, larger than the result, to be replaced
    chmod 600 "$WORK/out/page.pcx"
done

# Long names: a 240-character document name with its page suffix, and the
# longest name a folder entry may have (255 bytes). The temporary written
# first has a short name of its own, so the name length never stands in the way.
mkdir "$WORK/long"
for length in 248 255; do
    name=$(head -c $((length - 8)) /dev/zero | tr '\0' d)-001.pcx
    "$NCONVERT" -c 1 -o "$WORK/long/$name" "$WORK/in.jpg" || failed "$length-byte name: exit status $?"
    [ "$(ls "$WORK/long")" = "$name" ] || failed "$length-byte name: folder holds $(ls -A "$WORK/long")"
    rm -f "$WORK/long/$name"
done

# Without -out and -c: PCX, uncompressed.
"$NCONVERT" -o "$WORK/plain.pcx" "$WORK/in.jpg" || failed "defaults: exit status $?"
python3 "$HERE/pcx_check.py" "$WORK/plain.pcx" 64 48 rgb 0 72 || failed "defaults: not an uncompressed PCX"

# A name that is not valid text, given as its bytes in hexadecimal: the file gets those bytes.
odd=$(printf 'bad\377\376name.pcx')
"$NCONVERT" -ohex "$(printf '%s' "$WORK/$odd" | od -An -tx1 | tr -d ' \n')" "$WORK/in.jpg" ||
    failed "-ohex: exit status $?"
cmp -s "$WORK/plain.pcx" "$WORK/$odd" || failed "-ohex: not the file -o writes"

# Input and output given as names relative to the working folder.
(cd "$WORK" && "$NCONVERT" -o rel.pcx in.jpg) || failed "relative names: exit status $?"
[ -f "$WORK/rel.pcx" ] || failed "relative names: no output"

# Ctrl-C or a stop from the run at the worst moments, delivered by strace as a system call
# is entered: while the output is written, the converter dies and leaves nothing; as the
# output takes its name, the conversion is done, so it ends with status 0 and the whole file
# (never killed with the file in place, which its caller would count as not written).
# name | system calls | expected status | expected folder
STOPS=(
    "stopped while writing|write|130|"
    "stopped as the file takes its name|rename,renameat,renameat2|0|page.pcx"
)
if strace -o /dev/null true 2>/dev/null; then
    mkdir "$WORK/stop"
    for row in "${STOPS[@]}"; do
        IFS='|' read -r name calls status listing <<<"$row"
        rm -f "$WORK/stop/"* "$WORK/stop/".nc-*
        # The leak checker cannot run under a tracer; the other checks stay on.
        ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" \
            strace -f -o /dev/null -e trace="$calls" -e inject="$calls":signal=SIGINT:when=1 \
            "$NCONVERT" -c 1 -o "$WORK/stop/page.pcx" "$WORK/in.jpg"
        actual=$?
        [ "$actual" = "$status" ] || failed "$name: exit status $actual, expected $status"
        [ "$(ls -A "$WORK/stop" | tr '\n' ' ' | sed 's/ $//')" = "$listing" ] ||
            failed "$name: folder holds [$(ls -A "$WORK/stop")], expected [$listing]"
        if [ -n "$listing" ] && { ! convert "$WORK/stop/page.pcx" rgb:"$WORK/actual.raw" ||
            ! cmp -s "$WORK/expected.raw" "$WORK/actual.raw"; }; then
            failed "$name: wrong content"
        fi
    done
else
    echo "note: strace cannot trace here; the stop cases were not run" >&2
fi

finish
