#!/usr/bin/env bash
# The converter's whole-page shaping: turns (-rotate), a white canvas (-canvas), trimming
# (-trim), an inverted one-bit page (-invert), 16 colours packed (-packed) and the header's
# resolution (-dpi-out), each checked against netpbm doing the same to the same pixels.
source "$(dirname "$0")/common.sh"

# A colour page image, 61 x 37 pixels, with a coloured block away from every edge and
# white margins of different widths, as a PPM file; its PCX twin made by netpbm.
"$PY" - "$WORK/page.ppm" <<'PY'
import sys
w, h = 61, 37
rows = []
for y in range(h):
    row = bytearray()
    for x in range(w):
        if 7 <= x < 50 and 5 <= y < 30:
            row += bytes([(x * 5) % 256, (y * 7) % 256, 40 if (x + y) % 3 else 200])
        else:
            row += b"\xff\xff\xff"
    rows.append(bytes(row))
open(sys.argv[1], "wb").write(b"P6\n%d %d\n255\n" % (w, h) + b"".join(rows))
PY
"$NCONVERT" -c 1 -dpi 72 -o "$WORK/page.pcx" "$WORK/page.ppm"

# The picture of a PCX file, as netpbm reads it.
picture() { pcxtoppm "$1" 2>/dev/null | pamtopnm; }
# shellcheck source=../support/pcx_header.sh
source "$HERE/../support/pcx_header.sh"

# "converter options;what netpbm does to the page;header"
CASES=(
    "-rotate 90;pamflip -cw;37 61 72 72 5 8 3"
    "-rotate 180;pamflip -r180;61 37 72 72 5 8 3"
    "-rotate 270;pamflip -ccw;37 61 72 72 5 8 3"
    "-rotate auto;pamflip -cw;37 61 72 72 5 8 3"
    "-rotate auto-landscape;cat;61 37 72 72 5 8 3"
    "-canvas 71x40;pnmpad -white -left 5 -right 5 -top 1 -bottom 2;71 40 72 72 5 8 3"
    "-rotate 90 -canvas 40x70;pamflip -cw | pnmpad -white -left 1 -right 2 -top 4 -bottom 5;40 70 72 72 5 8 3"
    "-trim 0;pnmcut -left 7 -top 5 -width 43 -height 25;43 25 72 72 5 8 3"
    "-trim 3;pnmcut -left 4 -top 2 -width 49 -height 31;49 31 72 72 5 8 3"
    "-trim 9;pnmpad -white -left 2 -right 0 -top 4 -bottom 2 | pnmcut -left 0 -top 0 -width 61 -height 43;61 43 72 72 5 8 3"
    "-dpi-out 204x196;cat;61 37 204 196 5 8 3"
    "-dpi 204x98 -rotate 90;pamflip -cw;37 61 72 72 5 8 3"
)
for case in "${CASES[@]}"; do
    IFS=';' read -r options netpbm expected <<<"$case"
    rm -f "$WORK/out.pcx"
    # shellcheck disable=SC2086
    "$NCONVERT" -c 1 $options -o "$WORK/out.pcx" "$WORK/page.pcx" 2>"$WORK/err" ||
        { failed "$options: $(cat "$WORK/err")"; continue; }
    got=$(header "$WORK/out.pcx")
    [ "$got" = "$expected" ] || failed "$options: header $got, expected $expected"
    picture "$WORK/out.pcx" >"$WORK/got.ppm"
    eval "pamtopnm <'$WORK/page.ppm' | $netpbm" >"$WORK/want.ppm" 2>/dev/null
    cmp -s "$WORK/got.ppm" "$WORK/want.ppm" || failed "$options: not the page as '$netpbm' makes it"
done
# Options that leave this page as it is (its size, its orientation, its resolution) change
# nothing: with -D the page read becomes the output itself, its coded lines kept.
for options in "-canvas 61x37" "-rotate auto-landscape" "-dpi-out 72" \
    "-rotate auto-landscape -canvas 61x37 -dpi-out 72x72"; do
    cp "$WORK/page.pcx" "$WORK/in.pcx"
    inode=$(stat -c %i "$WORK/in.pcx")
    rm -f "$WORK/out.pcx"
    # shellcheck disable=SC2086
    "$NCONVERT" -c 1 -D $options -o "$WORK/out.pcx" "$WORK/in.pcx" 2>"$WORK/err" ||
        { failed "$options, page as it is: $(cat "$WORK/err")"; continue; }
    [ "$(stat -c %i "$WORK/out.pcx")" = "$inode" ] ||
        failed "$options: a page the options leave as it is was written anew"
    cmp -s "$WORK/out.pcx" "$WORK/page.pcx" || failed "$options: the page as it is changed"
done
# A PNM page records no resolution: -dpi gives it, and a quarter turn swaps it.
"$NCONVERT" -c 1 -dpi 204x98 -rotate 90 -o "$WORK/out.pcx" "$WORK/page.ppm"
[ "$(header "$WORK/out.pcx" | cut -d' ' -f3-4)" = "98 204" ] || failed "a quarter turn keeps the resolution across as it was: $(header "$WORK/out.pcx")"
# -rotate auto measures in inches: 61 x 37 dots at 100 x 20 dpi is a portrait page.
"$NCONVERT" -c 1 -dpi 100x20 -rotate auto -o "$WORK/out.pcx" "$WORK/page.ppm"
[ "$(header "$WORK/out.pcx" | cut -d' ' -f1-2)" = "61 37" ] || failed "-rotate auto turned a page that is portrait in inches"

# Trimming a one-bit page: what -mono makes white is white.
"$NCONVERT" -c 1 -mono -trim 0 -o "$WORK/out.pcx" "$WORK/page.pcx"
"$NCONVERT" -c 1 -mono -o "$WORK/whole.pcx" "$WORK/page.pcx"
picture "$WORK/whole.pcx" | pnmcrop -white >"$WORK/want.ppm" 2>/dev/null
picture "$WORK/out.pcx" >"$WORK/got.ppm"
cmp -s "$WORK/got.ppm" "$WORK/want.ppm" || failed "-mono -trim: not the one-bit page cropped to what is black"
# A blank page stays one white dot, or the margin around it.
ppmmake white 20 10 >"$WORK/blank.ppm"
for margin in 0 4; do
    "$NCONVERT" -c 1 -mono -trim "$margin" -o "$WORK/out.pcx" "$WORK/blank.ppm"
    side=$((1 + 2 * margin))
    [ "$(header "$WORK/out.pcx" | cut -d' ' -f1-2)" = "$side $side" ] || failed "a blank page trimmed with $margin: $(header "$WORK/out.pcx")"
    [ "$(picture "$WORK/out.pcx" | ppmhist -noheader | awk '{ print $1, $2, $3 }' | sort -u)" = "255 255 255" ] ||
        failed "a blank page trimmed with $margin is not white"
done

# -invert: every bit flipped, the palette's two entries swapped; netpbm sees one picture.
for mode in -mono -dither; do
    "$NCONVERT" -c 1 $mode -o "$WORK/plain.pcx" "$WORK/page.pcx"
    "$NCONVERT" -c 1 $mode -invert -o "$WORK/inverted.pcx" "$WORK/page.pcx"
    cmp -s <(picture "$WORK/plain.pcx") <(picture "$WORK/inverted.pcx") || failed "$mode -invert: another picture"
    "$PY" - "$WORK/plain.pcx" "$WORK/inverted.pcx" <<'PY' || failed "$mode -invert: bits or palette not flipped"
import sys
def lines(path):
    data = open(path, "rb").read()
    out, i = bytearray(data[:128]), 128
    while i < len(data):
        if data[i] >= 0xC0:
            out += bytes([data[i + 1]]) * (data[i] & 0x3F); i += 2
        else:
            out.append(data[i]); i += 1
    return bytes(out)
a = lines(sys.argv[1]); b = lines(sys.argv[2])
assert len(a) == len(b)
assert a[16:22] == bytes(3) + b"\xff" * 3 and b[16:22] == b"\xff" * 3 + bytes(3)
width = int.from_bytes(a[8:10], "little") + 1
line = int.from_bytes(a[66:68], "little")
used = (width + 7) // 8
for row in range(128, len(a), line):
    for i in range(used):
        pad = (8 - width % 8) % 8 if i == used - 1 else 0
        mask = 0xFF & ~((1 << pad) - 1)
        assert (a[row + i] ^ b[row + i]) & mask == mask
PY
done
"$NCONVERT" -c 1 -colors 256 -invert -o "$WORK/out.pcx" "$WORK/page.pcx" 2>/dev/null &&
    failed "-invert without one bit a pixel was taken"

# -packed: one plane of 4 bits, version 5, the same pixels as the four planes.
"$NCONVERT" -c 1 -colors 16 -o "$WORK/planar.pcx" "$WORK/page.pcx"
for turn in "" "-rotate 90" "-trim 2"; do
    # shellcheck disable=SC2086
    "$NCONVERT" -c 1 -colors 16 $turn -o "$WORK/planar.pcx" "$WORK/page.pcx"
    # shellcheck disable=SC2086
    "$NCONVERT" -c 1 -colors 16 -packed $turn -o "$WORK/packed.pcx" "$WORK/page.pcx"
    [ "$(header "$WORK/packed.pcx" | cut -d' ' -f5-7)" = "5 4 1" ] || failed "-packed $turn: header $(header "$WORK/packed.pcx")"
    cmp -s <(picture "$WORK/planar.pcx") <(picture "$WORK/packed.pcx") || failed "-packed $turn: netpbm sees other pixels"
    cmp -s <(convert "$WORK/planar.pcx" -depth 8 rgb:-) <(gm convert "$WORK/packed.pcx" -depth 8 rgb:-) ||
        failed "-packed $turn: GraphicsMagick sees other pixels than ImageMagick in the planes"
done
"$NCONVERT" -c 1 -colors 256 -packed -o "$WORK/out.pcx" "$WORK/page.pcx" 2>/dev/null &&
    failed "-packed without 16 colours was taken"

# Wrong values: one line each, nothing written.
for options in "-rotate 45" "-canvas 10" "-canvas 0x5" "-trim -1" "-dpi-out 0"; do
    rm -f "$WORK/out.pcx"
    # shellcheck disable=SC2086
    "$NCONVERT" $options -o "$WORK/out.pcx" "$WORK/page.pcx" 2>"$WORK/err" && failed "$options was taken"
    [ -e "$WORK/out.pcx" ] && failed "$options: a file was written"
    [ "$(wc -l <"$WORK/err")" -ge 1 ] || failed "$options: nothing said"
done
finish
