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

finish
