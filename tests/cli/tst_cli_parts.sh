#!/bin/bash
# One document's pages on several renderers at once: every method gives exactly the files
# of a run with one renderer (--jobs 1), also for a page range and the first page only; a
# replacement script that ignores its page range is noticed and the document rendered by
# one script, with the same files; a stop in the middle leaves no folder and no process.
source "$(dirname "$0")/cli_common.sh"

IN=$WORK/in
mkdir -p "$IN"
make_pdf "$IN/many.pdf" 13

# Converts with the given options into a fresh folder named by $1; the files' names and
# checksums into $WORK/$1.sums.
convert_into() { # name, options...
    local name=$1
    shift
    mkdir -p "$WORK/$name"
    run --convert -o "$WORK/$name" "$@"
    expect_status 0 "$name"
    (cd "$WORK/$name" && sha256sum -- * | sort -k2) >"$WORK/$name.sums"
}

same_files() { # name, reference
    cmp -s "$WORK/$1.sums" "$WORK/$2.sums" ||
        failed "$1 differs from $2: $(diff "$WORK/$1.sums" "$WORK/$2.sums" | head -8)"
}

for method in gs bw acrobat gflax; do
    convert_into "$method-one" -m "$method" -j 1 "$IN/many.pdf"
    [ "$(wc -l <"$WORK/$method-one.sums")" -eq 13 ] || failed "$method: $(cat "$WORK/$method-one.sums")"
    convert_into "$method-default" -m "$method" "$IN/many.pdf"
    same_files "$method-default" "$method-one"
    convert_into "$method-three" -m "$method" -j 3 "$IN/many.pdf"
    same_files "$method-three" "$method-one"
    convert_into "$method-range-one" -m "$method" -j 1 -f 4 -l 11 "$IN/many.pdf"
    convert_into "$method-range" -m "$method" -j 2 -f 4 -l 11 "$IN/many.pdf"
    same_files "$method-range" "$method-range-one"
    convert_into "$method-first-one" -m "$method" -j 1 --first-page "$IN/many.pdf"
    convert_into "$method-first" -m "$method" -j 2 --first-page "$IN/many.pdf"
    same_files "$method-first" "$method-first-one"
    # Every file listed once, progress counting up to the page count.
    [ "$(sort "$STDOUT" | uniq -d)" = "" ] || failed "$method: listed twice: $(sort "$STDOUT" | uniq -d)"
done

# A copy of the program whose Ghostscript script renders every page, whatever range it is
# given: the document is rendered once more by one script, and -v says why.
APP=$WORK/app
mkdir -p "$APP"
cp "$RASTRELLE" "$APP/"
cp -r "$(dirname "$RASTRELLE")/ps" "$(dirname "$RASTRELLE")/bw" "$APP/"
sed -i 's/\$range //' "$APP/ps/pdf2tiff.sh"
PROGRAM=$RASTRELLE
RASTRELLE=$APP/rastrelle
convert_into "ignoring" -v -j 2 "$IN/many.pdf"
same_files "ignoring" "gs-one"
expect_grep "pdf2tiff.sh renders pages outside the range it is given; many.pdf is rendered by one script" \
    "$STDERR" "ignoring"
[ "$(sort "$STDOUT" | uniq -d)" = "" ] || failed "ignoring: listed twice: $(sort "$STDOUT" | uniq -d)"
[ "$(wc -l <"$STDOUT")" -eq 13 ] || failed "ignoring: listed $(cat "$STDOUT")"
RASTRELLE=$PROGRAM

# Stopped in the middle of a long document rendered in parts: no script, Ghostscript or
# converter outlives the program, no working folder stays, every PCX file is whole.
pdf_from_postscript "$IN/long.pdf" <<'PS'
<< /PageSize [595 842] >> setpagedevice
/Times-Roman findfont 11 scalefont setfont
1 1 200 { pop 0 1 50 { 14 mul 60 exch moveto (Line after line of text to render) show } for showpage } for
PS
for signal in INT TERM; do
    stop=$WORK/stop-$signal
    mkdir "$stop"
    # A background job starts with SIGINT ignored, and the program leaves a signal its
    # caller ignores ignored (as under nohup): INT is restored here, as Ctrl-C would find it.
    env --default-signal=INT -u DISPLAY "$RASTRELLE" --convert -q -j 2 -o "$stop" "$IN/long.pdf" \
        >"$STDOUT" 2>"$STDERR" &
    program=$!
    for _ in $(seq 400); do
        [ "$(ls "$stop" | wc -l)" -ge 4 ] && break
        sleep 0.05
    done
    [ "$(pgrep -c -f "$TEMP/rastrelle-run")" -ge 2 ] ||
        failed "$signal: not two scripts at once: $(pgrep -af "$TEMP/rastrelle-run")"
    kill -"$signal" "$program"
    wait "$program"
    left=$(still_running "$TEMP/rastrelle|$stop")
    [ -z "$left" ] || failed "$signal: still running: $left"
    [ -z "$(find "$TEMP" -mindepth 1 -name 'rastrelle-run*')" ] ||
        failed "$signal: folders left: $(find "$TEMP" -mindepth 1 -maxdepth 1)"
    for f in "$stop"/*; do is_pcx "$f" || failed "$signal: $f is not a whole PCX file"; done
    [ "$(sort "$STDOUT")" = "$(find "$stop" -type f | sort)" ] ||
        failed "$signal: listed and written differ"
done

finish
