#!/bin/bash
# How the output file lands: an existing file is replaced, the result has the
# usual permissions, and nothing else is left in the folder.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

# The page, and ImageMagick's decoding of it (made once for every run: the fixture store).
make_page() {
    convert -seed 7 -size 64x48 plasma: "$WORK/in.jpg" && convert "$WORK/in.jpg" rgb:"$WORK/expected.raw"
}
made_once "files page" "$WORK/in.jpg" "$WORK/expected.raw" -- make_page || failed "cannot make the page"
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
"$PCX_CHECK" "$WORK/plain.pcx" 64 48 rgb 0 72 || failed "defaults: not an uncompressed PCX"

# A name that is not valid text, given as its bytes in hexadecimal: the file gets those bytes.
odd=$(printf 'bad\377\376name.pcx')
"$NCONVERT" -ohex "$(printf '%s' "$WORK/$odd" | od -An -tx1 | tr -d ' \n')" "$WORK/in.jpg" ||
    failed "-ohex: exit status $?"
cmp -s "$WORK/plain.pcx" "$WORK/$odd" || failed "-ohex: not the file -o writes"

# Input and output given as names relative to the working folder.
(cd "$WORK" && "$NCONVERT" -o rel.pcx in.jpg) || failed "relative names: exit status $?"
[ -f "$WORK/rel.pcx" ] || failed "relative names: no output"

# -D: the input goes once the output is complete. A page already coded as this converter
# codes it becomes the output itself (no copy), with the usual permissions; any other input
# is converted and then deleted. A failure keeps the input; the output name never loses it.
mkdir "$WORK/d"
made_once "-D page" "$WORK/d/page.pcx" -- \
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pcx24b -r40 -o "$WORK/d/page.pcx" -c \
    "0.2 0.4 0.8 setrgbcolor 20 20 150 80 rectfill showpage" >/dev/null 2>&1 ||
    failed "-D: cannot make the page"
"$NCONVERT" -c 1 -o "$WORK/d/ours.pcx" "$WORK/d/page.pcx" # the page as this converter writes it
# name | how the input in.pcx is made (in $WORK/d) | umask | expected mode
DELETES=(
    "a page already as written, umask 027|cp ours.pcx in.pcx|027|640"
    "a page with a byte after its lines|cp ours.pcx in.pcx && printf x >>in.pcx|022|644"
    "a page with a second name|cp ours.pcx in.pcx && ln in.pcx second.pcx|022|644"
    "a page on another file system|cp ours.pcx /dev/shm/nconvert-in-$$.pcx && ln -s /dev/shm/nconvert-in-$$.pcx in.pcx|022|644"
)
for row in "${DELETES[@]}"; do
    IFS='|' read -r name make mask mode <<<"$row"
    rm -f "$WORK/d/in.pcx" "$WORK/d/out.pcx" "$WORK/d/second.pcx"
    (cd "$WORK/d" && eval "$make") || { failed "-D, $name: cannot make the input"; continue; }
    input=$(readlink -f "$WORK/d/in.pcx")
    (umask "$mask"; "$NCONVERT" -c 1 -D -o "$WORK/d/out.pcx" "$input") ||
        { failed "-D, $name: exit status $?"; continue; }
    cmp -s "$WORK/d/out.pcx" "$WORK/d/ours.pcx" || failed "-D, $name: wrong content"
    [ ! -e "$input" ] || failed "-D, $name: the input is still there"
    [ "$(stat -c %a "$WORK/d/out.pcx")" = "$mode" ] ||
        failed "-D, $name: mode $(stat -c %a "$WORK/d/out.pcx"), expected $mode"
    [ -z "$(leftovers "$WORK/d/out.pcx.none")" ] || failed "-D, $name: a temporary was left"
    rm -f "$WORK/d/in.pcx"
done
# The second name keeps its own file, untouched by what becomes of the output.
cp "$WORK/d/ours.pcx" "$WORK/d/in.pcx" && ln "$WORK/d/in.pcx" "$WORK/d/second.pcx"
"$NCONVERT" -c 1 -D -o "$WORK/d/out.pcx" "$WORK/d/in.pcx" || failed "-D, second name: exit status $?"
[ "$(stat -c %h "$WORK/d/second.pcx")" = 1 ] && [ "$(stat -c %h "$WORK/d/out.pcx")" = 1 ] ||
    failed "-D, second name: the output shares its file with the second name"
# The same name for input and output: the file stays, as it was.
cp "$WORK/d/ours.pcx" "$WORK/d/same.pcx"
"$NCONVERT" -c 1 -D -o "$WORK/d/same.pcx" "$WORK/d/same.pcx" || failed "-D, one name: exit status $?"
cmp -s "$WORK/d/same.pcx" "$WORK/d/ours.pcx" || failed "-D, one name: the file changed or went"
# A JPEG is converted and deleted; a damaged page fails and stays.
cp "$WORK/in.jpg" "$WORK/d/in.jpg"
"$NCONVERT" -c 1 -D -o "$WORK/d/jpeg.pcx" "$WORK/d/in.jpg" || failed "-D, JPEG: exit status $?"
[ ! -e "$WORK/d/in.jpg" ] && [ -s "$WORK/d/jpeg.pcx" ] || failed "-D, JPEG: input kept or no output"
head -c 300 "$WORK/d/ours.pcx" >"$WORK/d/cut.pcx"
"$NCONVERT" -c 1 -D -o "$WORK/d/cut_out.pcx" "$WORK/d/cut.pcx" 2>/dev/null &&
    failed "-D, damaged page: exit status 0"
[ -e "$WORK/d/cut.pcx" ] || failed "-D, damaged page: the input went"
[ -z "$(leftovers "$WORK/d/cut_out.pcx")" ] || failed "-D, damaged page: output left"

# Ctrl-C or a stop from the run at the worst moments, delivered by strace as a system call
# is entered: while the output is written, the converter dies and leaves nothing; as the
# output takes its name, the conversion is done, so it ends with status 0 and the whole file
# (never killed with the file in place, which its caller would count as not written).
# name | system calls | expected status | expected folder | -D with a page already as
# written (the page becomes the output: the stop waits for its name)
STOPS=(
    "stopped while writing|write|130||"
    "stopped as the file takes its name|rename,renameat,renameat2|0|page.pcx|"
    "stopped as the page takes the output's name|linkat|0|page.pcx|-D"
)
if strace -o /dev/null true 2>/dev/null; then
    mkdir "$WORK/stop"
    for row in "${STOPS[@]}"; do
        IFS='|' read -r name calls status listing delete <<<"$row"
        rm -f "$WORK/stop/"* "$WORK/stop/".nc-*
        input=$WORK/in.jpg
        if [ -n "$delete" ]; then
            cp "$WORK/d/ours.pcx" "$WORK/stop-in.pcx"
            input=$WORK/stop-in.pcx
        fi
        # The leak checker cannot run under a tracer; the other checks stay on.
        # shellcheck disable=SC2086  # -D or nothing
        ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" \
            strace -f -o /dev/null -e trace="$calls" -e inject="$calls":signal=SIGINT:when=1 \
            "$NCONVERT" -c 1 $delete -o "$WORK/stop/page.pcx" "$input"
        actual=$?
        [ "$actual" = "$status" ] || failed "$name: exit status $actual, expected $status"
        [ "$(ls -A "$WORK/stop" | tr '\n' ' ' | sed 's/ $//')" = "$listing" ] ||
            failed "$name: folder holds [$(ls -A "$WORK/stop")], expected [$listing]"
        if [ -n "$delete" ]; then
            cmp -s "$WORK/stop/page.pcx" "$WORK/d/ours.pcx" || failed "$name: wrong content"
        elif [ -n "$listing" ] && { ! convert "$WORK/stop/page.pcx" rgb:"$WORK/actual.raw" ||
            ! cmp -s "$WORK/expected.raw" "$WORK/actual.raw"; }; then
            failed "$name: wrong content"
        fi
    done
else
    echo "note: strace cannot trace here; the stop cases were not run" >&2
fi

finish
