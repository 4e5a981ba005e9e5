#!/bin/bash
# Bad command lines, bad inputs and unwritable outputs: each must fail with a
# non-zero exit and a one-line message, leaving neither the output file nor
# a temporary beside it. Damaged image data fails however it shows (libjpeg
# would only warn and fill in grey), and an image that would need more than
# 1 GiB to decode is refused before anything is allocated.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

# The images the damaged ones are made from, and the JPEGs the editor damages (made once
# for every run: the fixture store).
make_images() {
    convert -seed 5 -size 300x200 plasma: -quality 95 "$WORK/good.jpg" &&
        convert -seed 6 -size 300x200 plasma: -interlace Plane "$WORK/prog.jpg" &&
        "$PY" "$HERE/jpeg_edit.py" bad-huffman "$WORK/good.jpg" "$WORK/huffman.jpg" &&
        convert -seed 7 -size 1600x1200 plasma: -quality 95 "$WORK/large.jpg" && # decoded on the fast path
        "$PY" "$HERE/jpeg_edit.py" bad-huffman "$WORK/large.jpg" "$WORK/large_huffman.jpg" &&
        # Each claims 60000x60000 pixels: 20 GB of coefficients for the progressive one.
        "$PY" "$HERE/jpeg_edit.py" size "$WORK/prog.jpg" "$WORK/huge_prog.jpg" 60000 60000 &&
        "$PY" "$HERE/jpeg_edit.py" size "$WORK/good.jpg" "$WORK/huge_baseline.jpg" 60000 60000 &&
        convert -size 8x8 xc:red "$WORK/picture.png" &&
        convert -seed 5 -size 300x200 plasma: -depth 8 "$WORK/good.ppm" &&
        convert -size 1000x600 xc:navy "$WORK/wide.jpg"
}
made_once "sources of damaged inputs" "$WORK"/{good,prog,huffman,large,large_huffman}.jpg \
    "$WORK"/{huge_prog.jpg,huge_baseline.jpg,picture.png,good.ppm,wide.jpg} -- make_images ||
    failed "cannot make the images"
size=$(stat -c %s "$WORK/good.jpg")
head -c $((size * 6 / 10)) "$WORK/good.jpg" >"$WORK/cut.jpg"
head -c $((size - 2)) "$WORK/good.jpg" >"$WORK/no_end.jpg"       # only the end marker lost
head -c 100 "$WORK/good.jpg" >"$WORK/cut_header.jpg"
{ head -c $((size / 2)) "$WORK/good.jpg"; printf '\377\331'; } >"$WORK/hole.jpg" # data cut short by the end marker
size=$(stat -c %s "$WORK/prog.jpg")
head -c $((size * 6 / 10)) "$WORK/prog.jpg" >"$WORK/cut_prog.jpg"
echo "not an image" >"$WORK/text.jpg"
: >"$WORK/empty.jpg"
# PNM pages: cut short, a header claiming more pixels than the file holds, maxvals other
# than 255, kinds other than P4, P5 and P6, damaged headers.
size=$(stat -c %s "$WORK/good.ppm")
head -c $((size - 1)) "$WORK/good.ppm" >"$WORK/cut.ppm"
{ printf 'P6\n60000 60000\n255\n'; head -c 1000 /dev/zero; } >"$WORK/huge.ppm"
{ printf 'P5\n4 4\n65535\n'; head -c 32 /dev/zero; } >"$WORK/deep.pgm"
{ printf 'P5\n4 4\n1\n'; head -c 16 /dev/zero; } >"$WORK/maxval1.pgm"
{ printf 'P6\n4 4\n15\n'; head -c 48 /dev/zero; } >"$WORK/maxval15.ppm"
printf 'P3\n1 1\n255\n0 0 0\n' >"$WORK/plain.ppm"
printf 'P7\nWIDTH 1\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\nENDHDR\n\0\0\0' >"$WORK/pam.pam"
printf 'P6\n4\n' >"$WORK/no_height.ppm"
printf 'P5\n0 4\n255\n' >"$WORK/no_width.pgm"
printf 'P4\n9 2\n\0' >"$WORK/cut.pbm"
printf 'P6\n1 1\n255' >"$WORK/no_separator.ppm"
printf 'P6\n99999999999 1\n255\n' >"$WORK/overflow.ppm"
mkdir "$WORK/out" "$WORK/locked" "$WORK/a_folder"
chmod 555 "$WORK/locked"

# name | output path | arguments (@OUT@ and @W@ are replaced; paths hold no spaces)
#      | text the message must hold (optional)
CASES=(
    "missing input|@W@/out/x.pcx|-out pcx -o @OUT@ @W@/none.jpg"
    "text file|@W@/out/x.pcx|-out pcx -o @OUT@ @W@/text.jpg"
    "empty file|@W@/out/x.pcx|-o @OUT@ @W@/empty.jpg"
    "PNG file|@W@/out/x.pcx|-o @OUT@ @W@/picture.png"
    "truncated header|@W@/out/x.pcx|-c 1 -o @OUT@ @W@/cut_header.jpg"
    "truncated baseline|@W@/out/x.pcx|-c 1 -o @OUT@ @W@/cut.jpg"
    "truncated baseline -c 0|@W@/out/x.pcx|-c 0 -o @OUT@ @W@/cut.jpg"
    "data cut short by a marker|@W@/out/x.pcx|-c 1 -o @OUT@ @W@/hole.jpg"
    "missing end marker|@W@/out/x.pcx|-c 1 -o @OUT@ @W@/no_end.jpg"
    "truncated progressive|@W@/out/x.pcx|-c 1 -o @OUT@ @W@/cut_prog.jpg"
    "bad Huffman code|@W@/out/x.pcx|-c 1 -o @OUT@ @W@/huffman.jpg|damaged JPEG data (Corrupt JPEG data: bad Huffman code)"
    "bad Huffman code, large image|@W@/out/x.pcx|-c 1 -o @OUT@ @W@/large_huffman.jpg|bad Huffman code"
    "bad Huffman code, -mono|@W@/out/x.pcx|-mono -o @OUT@ @W@/huffman.jpg|bad Huffman code"
    "truncated, -gray|@W@/out/x.pcx|-gray -o @OUT@ @W@/cut.jpg|damaged JPEG data"
    "progressive over the memory limit|@W@/out/x.pcx|-o @OUT@ @W@/huge_prog.jpg|MB of memory, more than the 1024 MB allowed"
    "huge baseline with little data|@W@/out/x.pcx|-c 1 -o @OUT@ @W@/huge_baseline.jpg|damaged JPEG data"
    "unknown option|@W@/out/x.pcx|-out pcx -q -o @OUT@ @W@/good.jpg"
    "missing -o value|@W@/out/x.pcx|-out pcx @W@/good.jpg -o"
    "-ohex, odd digits|@W@/out/x.pcx|-ohex 787 @W@/good.jpg|hexadecimal bytes"
    "-ohex, not hex|@W@/out/x.pcx|-ohex 78zz @W@/good.jpg|hexadecimal bytes"
    "-ohex, a zero byte|@W@/out/x.pcx|-ohex 7800 @W@/good.jpg|hexadecimal bytes"
    "missing -c value|@W@/out/x.pcx|-o @OUT@ @W@/good.jpg -c"
    "no -o at all|@W@/good.pcx|-out pcx @W@/good.jpg"
    "no input|@W@/out/x.pcx|-out pcx -o @OUT@"
    "other format|@W@/out/x.pcx|-out png -o @OUT@ @W@/good.jpg"
    "bad compression|@W@/out/x.pcx|-c 2 -o @OUT@ @W@/good.jpg"
    "extra argument|@W@/out/x.pcx|-o @OUT@ @W@/good.jpg @W@/good.jpg"
    "no such folder|@W@/nowhere/x.pcx|-o @OUT@ @W@/good.jpg"
    "output under a file|@W@/good.jpg/x.pcx|-o @OUT@ @W@/good.jpg"
    "read-only folder|@W@/locked/x.pcx|-o @OUT@ @W@/good.jpg"
    "neither JPEG, PNM nor PCX|@W@/out/x.pcx|-o @OUT@ @W@/picture.png|not a JPEG, PNM or PCX image"
    "PNM cut short|@W@/out/x.pcx|-c 1 -o @OUT@ @W@/cut.ppm|truncated PNM image"
    "PNM cut short, -mono|@W@/out/x.pcx|-mono -o @OUT@ @W@/cut.ppm|truncated PNM image"
    "PNM header claims more pixels|@W@/out/x.pcx|-o @OUT@ @W@/huge.ppm|truncated PNM image (60000x60000 pixels"
    "PBM cut short|@W@/out/x.pcx|-o @OUT@ @W@/cut.pbm|truncated PNM image"
    "PNM maxval 65535|@W@/out/x.pcx|-o @OUT@ @W@/deep.pgm|maxval 65535 is not supported"
    "PGM maxval 1|@W@/out/x.pcx|-o @OUT@ @W@/maxval1.pgm|maxval 1 is not supported"
    "PPM maxval 15|@W@/out/x.pcx|-o @OUT@ @W@/maxval15.ppm|maxval 15 is not supported"
    "plain PNM|@W@/out/x.pcx|-o @OUT@ @W@/plain.ppm|plain (text) PNM is not supported"
    "PAM|@W@/out/x.pcx|-o @OUT@ @W@/pam.pam|unsupported PNM kind P7"
    "PNM without a height|@W@/out/x.pcx|-o @OUT@ @W@/no_height.ppm|damaged PNM header"
    "PNM of no width|@W@/out/x.pcx|-o @OUT@ @W@/no_width.pgm|empty PNM image"
    "PNM without a separator|@W@/out/x.pcx|-o @OUT@ @W@/no_separator.ppm|damaged PNM header"
    "PNM size overflowing|@W@/out/x.pcx|-o @OUT@ @W@/overflow.ppm|damaged PNM header"
    "bad resolution|@W@/out/x.pcx|-dpi 0 -o @OUT@ @W@/good.ppm|is not X or XxY"
    "resolution not a number|@W@/out/x.pcx|-dpi 72x -o @OUT@ @W@/good.ppm|is not X or XxY"
)

for row in "${CASES[@]}"; do
    IFS='|' read -r name out args expect <<<"$row"
    out=${out//@W@/$WORK}
    args=${args//@OUT@/$out}
    args=${args//@W@/$WORK}
    if [ "$name" = "read-only folder" ] && [ -w "$WORK/locked" ]; then
        # Root writes anywhere ("no such folder" covers this path); the unprivileged
        # run of this test, which fails on this line, checks it.
        echo "SKIP: $name: the folder is writable all the same"
        continue
    fi
    # shellcheck disable=SC2086  # the arguments are meant to split
    "$NCONVERT" $args 2>"$WORK/stderr"
    status=$?
    [ "$status" -ne 0 ] || failed "$name: exit status 0"
    [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || failed "$name: not a one-line message: $(cat "$WORK/stderr")"
    [ -z "$expect" ] || grep -qF "$expect" "$WORK/stderr" || failed "$name: message $(cat "$WORK/stderr")"
    [ -z "$(leftovers "$out")" ] || failed "$name: left $(leftovers "$out")"
done

# An existing folder in the way of the output: the folder stays, no temporary.
"$NCONVERT" -o "$WORK/a_folder" "$WORK/good.jpg" 2>/dev/null && failed "folder as output: exit status 0"
if ! [ -d "$WORK/a_folder" ] || [ -n "$(ls -A "$WORK" | grep "^\.nc-")" ]; then
    failed "folder as output: folder lost or temporary left"
fi

# Disk full while writing: a file size limit makes write() fail part way,
# long before the last scanline is decoded (the output is about 1.8 MB).
(ulimit -f 64; "$NCONVERT" -c 0 -o "$WORK/out/big.pcx" "$WORK/wide.jpg" 2>/dev/null) \
    && failed "file size limit: exit status 0"
[ -z "$(leftovers "$WORK/out/big.pcx")" ] || failed "file size limit: left $(leftovers "$WORK/out/big.pcx")"

# Help goes to standard output and succeeds.
"$NCONVERT" -h | grep -q '^Usage: nconvert' || failed "-h: no usage"
"$NCONVERT" --help >/dev/null || failed "--help: exit status $?"

finish
