#!/bin/bash
# A renderer script of the user's own that writes JPEG pages, as the scripts of earlier
# versions did (ps/pdf2tiff.sh: current00001.jpg ...; bw/convert.sh: current/page00001.jpg
# ...), still works: every page becomes a PCX file holding exactly the JPEG's pixels.
source "$(dirname "$0")/cli_common.sh"

make_pdf "$WORK/doc.pdf" 2

# An installation of the program with the user's scripts in place of its own.
install=$WORK/install
mkdir -p "$install/ps" "$install/bw"
cp "$RASTRELLE" "$install/rastrelle"
RENDER_JPEG='gs -q -dSAFER -dBATCH -dNOPAUSE -r144 -dJPEGQ=90'
cat >"$install/ps/pdf2tiff.sh" <<SH
#!/bin/sh
$RENDER_JPEG -sDEVICE=jpeg -sOutputFile=current%05d.jpg current.pdf
status=\$?
rm -f current.pdf
exit \$status
SH
cat >"$install/bw/convert.sh" <<SH
#!/bin/sh
mkdir -p current
$RENDER_JPEG -sDEVICE=jpeggray -sOutputFile=current/page%05d.jpg current.pdf
status=\$?
rm -f current.pdf
exit \$status
SH
chmod +x "$install/ps/pdf2tiff.sh" "$install/bw/convert.sh"
RASTRELLE=$install/rastrelle

# method | Ghostscript's JPEG device the script uses | PCX kind and ImageMagick's raw format
for row in "gs jpeg rgb rgb" "bw jpeggray gray gray"; do
    read -r method device kind raw <<<"$row"
    out=$WORK/out-$method
    mkdir "$out"
    run --convert --method "$method" --out "$out" "$WORK/doc.pdf"
    expect_status 0 "$method, the user's JPEG script"
    expect_same_lines "$STDOUT" "$method: PCX files" "$out/doc-001.pcx" "$out/doc-002.pcx"
    # The same JPEG pages, made again here and decoded by ImageMagick.
    $RENDER_JPEG "-sDEVICE=$device" -sOutputFile="$WORK/$method-%d.jpg" "$WORK/doc.pdf"
    for page in 1 2; do
        jpeg=$WORK/$method-$page.jpg
        read -r w h < <(identify -format '%w %h' "$jpeg")
        convert "$jpeg" "$raw:$WORK/expected.raw"
        "$PCX_CHECK" "$out/doc-00$page.pcx" "$w" "$h" "$kind" 1 144 \
            --pixels "$WORK/got.raw" || { failed "$method, page $page: structure"; continue; }
        cmp -s "$WORK/expected.raw" "$WORK/got.raw" || failed "$method, page $page: not the JPEG's pixels"
    done
done

# A script that fails at its start, saying kilobytes at once (a whole command line): the
# failure is one readable line, everything said only with -v. Side by side or one after
# the other (-j 1, where the next document shows what the first left behind), a failed
# document leaves nothing in the working folder.
make_pdf "$WORK/four.pdf" 4
long_line=$(printf 'Command too long: -sPageList=%s' "$(seq -s, 1 2 2000)")
cat >"$install/ps/pdf2tiff.sh" <<SH
#!/bin/sh
# Its working folder lies in the run's folder, which lies in TEMP.
if [ ! -e ../../failed-once ]; then
    touch ../../failed-once
    echo '$long_line' >&2
    exit 1
fi
ls -A .. > ../../seen-by-the-next
$RENDER_JPEG -sDEVICE=jpeg -sOutputFile=current%05d.jpg current.pdf
rm -f current.pdf
SH
for verbose in "" -v; do
    for jobs in 2 1; do
        what="failing script${verbose:+, $verbose}, -j $jobs"
        mkdir -p "$WORK/fail"
        rm -f "$TEMP"/failed-once "$TEMP"/seen-by-the-next
        run --convert $verbose -j "$jobs" -o "$WORK/fail" "$WORK/four.pdf"
        expect_status 1 "$what"
        line=$(grep 'four.pdf: the renderer failed' "$STDERR")
        [ "${#line}" -le 260 ] || failed "$what: a line of ${#line} characters: ${line:0:300}"
        expect_grep "the renderer failed (Command too long: -sPageList=1,3,5," "$STDERR" "$what"
        if [ -n "$verbose" ]; then
            expect_grep "$long_line" "$STDERR" "$what: everything said, with -v"
        else
            expect_no_grep "1995,1997,1999" "$STDERR" "$what: the whole line without -v"
        fi
    done
done
rm -f "$TEMP"/failed-once "$TEMP"/seen-by-the-next
run --convert -j 1 -o "$WORK/fail" "$WORK/four.pdf" "$WORK/doc.pdf"
expect_status 1 "failing, then converting"
[ -f "$WORK/fail/doc-001.pcx" ] || failed "failing, then converting: the second was not converted"
# What the second document's script saw beside its own working folder: the run's folders
# for pages, nothing of the first document's.
seen=$TEMP/seen-by-the-next
[ "$(sort "$seen" | tr '\n' ' ')" = "dcx owner pages ps " ] ||
    failed "failing, then converting: the working folder held [$(cat "$seen" 2>/dev/null)]"

finish
