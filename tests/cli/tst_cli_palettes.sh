#!/bin/bash
# Paletted PCX files (--colors), the cut of --mono (--threshold), resolutions that differ
# across and down (-r XxY), and one DCX file per document (--dcx): what each writes, and
# the command lines and folders each refuses.
source "$(dirname "$0")/cli_common.sh"

"$PY" -c 'import PIL' 2>/dev/null || { echo "SKIP: Pillow is missing"; exit 77; }
command -v gm >/dev/null || { echo "SKIP: GraphicsMagick is missing"; exit 77; }

# "PATH WIDTHxHEIGHT DPIxDPI BITS PLANES VERSION COLOURS" of each PCX file, as Pillow reads
# it, a line each (one Python for them all).
pcx_facts() { # paths...
    "$PY" - "$@" <<'PY'
import struct, sys
from PIL import Image
for path in sys.argv[1:]:
    h = open(path, "rb").read(128)
    _, version, _, bits, x0, y0, x1, y1, dx, dy = struct.unpack_from("<4B6H", h)
    with Image.open(path) as image:
        # (no more colours than pixels: a table for 2^24 colours takes seconds a page)
        colours = len(image.convert("RGB").getcolors(image.width * image.height))
    print(f"{path} {x1 - x0 + 1}x{y1 - y0 + 1} {dx}x{dy} {bits} {h[65]} {version} {colours}")
PY
}

make_pdf "$WORK/doc.pdf" 3

# --colors: the layout of each kind, for every method; never more colours than asked for.
for method in gs bw acrobat gflax; do
    for row in "256|8 1 5" "16|1 4 2"; do
        IFS='|' read -r colours layout <<<"$row"
        out=$WORK/colors-$method-$colours
        mkdir -p "$out"
        run --convert -q -m "$method" --colors "$colours" -o "$out" "$WORK/doc.pdf"
        expect_status 0 "-m $method --colors $colours"
        [ "$(wc -l <"$STDOUT")" -eq 3 ] || failed "-m $method --colors $colours: not 3 files"
        mapfile -t files <"$STDOUT"
        facts=$(pcx_facts "${files[@]}")
        [ "$(grep -c . <<<"$facts")" -eq "${#files[@]}" ] ||
            failed "-m $method --colors $colours: Pillow reads only [$facts]"
        while read -r pcx size dpi bits planes version got; do
            [ "$bits $planes $version" = "$layout" ] \
                || failed "$pcx: bits, planes, version $bits $planes $version, not $layout"
            [ "$size $dpi" = "288x288 144x144" ] || failed "$pcx: $size at $dpi"
            [ "$got" -le "$colours" ] || failed "$pcx: $got colours"
        done <<<"$facts"
    done
done

# --colors 2 is --mono; --threshold moves its cut: the 60% grey shape is white at 50%,
# black at 70%.
mkdir -p "$WORK/mono" "$WORK/two" "$WORK/cut"
run --convert -q --first-page --mono -o "$WORK/mono" "$WORK/doc.pdf"
run --convert -q --first-page --colors 2 -o "$WORK/two" "$WORK/doc.pdf"
cmp -s "$WORK/mono/doc-001.pcx" "$WORK/two/doc-001.pcx" || failed "--colors 2 is not --mono"
run --convert -q --first-page --mono --threshold 70 -o "$WORK/cut" "$WORK/doc.pdf"
expect_status 0 "--threshold 70"
"$PY" - "$WORK/mono/doc-001.pcx" "$WORK/cut/doc-001.pcx" <<'PY' || failed "--threshold 70: the grey shape is not black"
import sys
from PIL import Image
half, cut = (Image.open(p).convert("L") for p in sys.argv[1:])
# The grey shape spans x 20..120, y 24..84 (points, from the top) of 144: 2x pixels.
inside = (140, 100)
sys.exit(not (half.getpixel(inside) == 255 and cut.getpixel(inside) == 0))
PY

# -r XxY: every method renders 204 dpi across and 196 down, and says so.
fax_pages=()
for method in gs bw acrobat gflax; do
    out=$WORK/fax-$method
    mkdir -p "$out"
    run --convert -q -m "$method" -r 204x196 --first-page --colors 2 -o "$out" "$WORK/doc.pdf"
    expect_status 0 "-m $method -r 204x196"
    fax_pages+=("$(head -n 1 "$STDOUT")")
done
for method in gs bw acrobat gflax; do # Pillow's reading of them, one start for the four
    read -r _ size dpi bits planes _
    [ "$size $dpi $bits $planes" = "408x392 204x196 1 1" ] \
        || failed "-m $method -r 204x196: $size $dpi $bits $planes"
done < <(pcx_facts "${fax_pages[@]}")

# --dcx: one file per document holding its pages, each the PCX file the same options give
# without --dcx, byte for byte; GraphicsMagick reads its pages back, and Pillow those of
# 16 colours (it looks for a 256-colour palette at the end of the whole file, so it cannot
# read 256-colour pages of a DCX file, whoever wrote it).
for colours in 256 16; do
    pages=$WORK/pages-$colours dcx=$WORK/dcx-$colours
    mkdir -p "$pages" "$dcx"
    run --convert -q --colors "$colours" -o "$pages" "$WORK/doc.pdf"
    run --convert --colors "$colours" --dcx -o "$dcx" "$WORK/doc.pdf"
    expect_status 0 "--dcx --colors $colours"
    expect_lines "$STDOUT" "--dcx: the paths written" "$dcx/doc.dcx"
    [ "$(ls "$dcx")" = doc.dcx ] || failed "--dcx: $(ls "$dcx") written"
    expect_grep "3 pages" "$STDERR" "--dcx: the page count in the summary"
    "$PY" - "$dcx/doc.dcx" "$pages" "$colours" <<'PY' || failed "--dcx --colors $colours: not the pages"
import struct, sys
from PIL import Image
data = open(sys.argv[1], "rb").read()
table = struct.unpack_from("<1025I", data)
assert table[0] == 0x3ADE68B1, hex(table[0])
offsets = list(table[1:4])
assert table[4:] == (0,) * 1021, "offset table not ended by zeros"
ends = offsets[1:] + [len(data)]
for n, (start, end) in enumerate(zip(offsets, ends), 1):
    page = open(f"{sys.argv[2]}/doc-{n:03d}.pcx", "rb").read()
    assert data[start:end] == page, f"page {n} differs"
if sys.argv[3] == "16":
    with Image.open(sys.argv[1]) as dcx:
        assert dcx.n_frames == 3, dcx.n_frames
        for n in range(3):
            dcx.seek(n)
            with Image.open(f"{sys.argv[2]}/doc-{n + 1:03d}.pcx") as pcx:
                assert dcx.convert("RGB").tobytes() == pcx.convert("RGB").tobytes(), n
PY
    gm convert "$dcx/doc.dcx" +adjoin "$WORK/gm-%d.ppm"
    for n in 0 1 2; do
        gm convert "$pages/doc-00$((n + 1)).pcx" "$WORK/gm-page.ppm"
        cmp -s "$WORK/gm-$n.ppm" "$WORK/gm-page.ppm" \
            || failed "--dcx --colors $colours: GraphicsMagick reads page $n otherwise"
    done
done

# Pages rendered side by side finish in any order; the DCX file holds them in page order,
# in every method's naming (GflAx numbers its pages without leading zeros: many10 after
# many9). Each page is the PCX file that page gives one page after the other.
make_pdf "$WORK/many.pdf" 12
for method in gs bw acrobat gflax; do
    pages=$WORK/many-pages-$method dcx=$WORK/many-dcx-$method
    mkdir -p "$pages" "$dcx"
    run --convert -q -j 1 -m "$method" --colors 16 -o "$pages" "$WORK/many.pdf"
    run --convert -q -j 2 -m "$method" --colors 16 --dcx -o "$dcx" "$WORK/many.pdf"
    expect_status 0 "--dcx -j 2 -m $method"
    "$PY" - "$dcx/many.dcx" "$pages" <<'PY' || failed "--dcx -j 2 -m $method: pages out of order"
import os, re, struct, sys
data = open(sys.argv[1], "rb").read()
table = struct.unpack_from("<1025I", data)
offsets = [o for o in table[1:] if o]
assert len(offsets) == 12, len(offsets)
names = sorted(os.listdir(sys.argv[2]), key=lambda name: int(re.findall(r"\d+", name)[-1]))
assert len(names) == 12, names
for n, (start, end) in enumerate(zip(offsets, offsets[1:] + [len(data)])):
    page = open(os.path.join(sys.argv[2], names[n]), "rb").read()
    assert data[start:end] == page, f"page {n + 1} is not {names[n]}"
PY
done

# A document of more pages than a DCX file holds is refused; nothing is written.
pdf_from_postscript "$WORK/long.pdf" <<'PS'
<< /PageSize [8 8] >> setpagedevice 1 1 1030 { pop showpage } for
PS
mkdir -p "$WORK/long"
run --convert -q -r 9 --dcx -o "$WORK/long" "$WORK/long.pdf"
expect_status 1 "--dcx with 1030 pages"
expect_lines "$STDERR" "--dcx with 1030 pages" \
    "rastrelle: $WORK/long.pdf: too many pages for a DCX file 1030 pages, a DCX file holds at most 1023"
[ -z "$(ls -A "$WORK/long")" ] || failed "--dcx with 1030 pages: $(ls -A "$WORK/long") left"

# Where the DCX file cannot be written (a folder has its name): the file fails, nothing
# is left beside it.
mkdir -p "$WORK/taken/doc.dcx"
run --convert -q --dcx -o "$WORK/taken" "$WORK/doc.pdf"
expect_status 1 "--dcx onto a folder"
[ "$(wc -l <"$STDERR")" -eq 1 ] || failed "--dcx onto a folder: $(cat "$STDERR")"
[ "$(ls -A "$WORK/taken")" = doc.dcx ] || failed "--dcx onto a folder: left $(ls -A "$WORK/taken")"

# Beside a document in a folder it cannot write to: the file fails, nothing is left.
if [ "$(id -u)" -ne 0 ]; then
    mkdir -p "$WORK/locked"
    cp "$WORK/doc.pdf" "$WORK/locked/"
    chmod a-w "$WORK/locked"
    run --convert -q --dcx --beside "$WORK/locked/doc.pdf"
    expect_status 1 "--dcx into a read-only folder"
    [ "$(wc -l <"$STDERR")" -eq 1 ] || failed "--dcx into a read-only folder: $(cat "$STDERR")"
    [ "$(ls -A "$WORK/locked")" = doc.pdf ] || failed "--dcx into a read-only folder: left files"
    chmod u+w "$WORK/locked"
fi

# Unusable values: a usage error naming the option.
for bad in "--colors 3" "--colors 0" "--threshold 101" "--threshold 50 --gray" \
    "--threshold 20" "--colors 16 --mono" "-r 0x100" "-r 100x" "-r 204x196x1"; do
    # shellcheck disable=SC2086
    run --convert $bad "$WORK/doc.pdf"
    expect_status 2 "$bad"
    expect_grep "rastrelle: " "$STDERR" "$bad"
done
[ -z "$(find "$WORK" -maxdepth 1 -name '*.pcx')" ] || failed "a refused command line wrote files"

[ "$FAILURES" -eq 0 ] || { echo "$FAILURES failure(s)" >&2; exit 1; }
echo "all passed"
