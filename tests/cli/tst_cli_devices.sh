#!/usr/bin/env bash
# Page boxes, exact sizes, turning, trimming, inverted and packed pages, passwords,
# annotations and the device presets, for every method, through the real program.
source "$(dirname "$0")/cli_common.sh"
HERE=$(cd "$(dirname "$0")" && pwd)
command -v gs >/dev/null || { echo "SKIP: Ghostscript missing"; exit 77; }
PDFS=$WORK/pdfs
mkdir -p "$PDFS"
python3 "$HERE/device_pdfs.py" "$PDFS"
METHODS=(gs bw acrobat gflax)

# "W H DPIX DPIY VERSION BITS PLANES" of a PCX file's header.
header() {
    python3 -c '
import struct, sys
h = open(sys.argv[1], "rb").read(128)
x0, y0, x1, y1, dx, dy = struct.unpack("<6H", h[4:16])
print(x1 - x0 + 1, y1 - y0 + 1, dx, dy, h[1], h[3], h[65])' "$1"
}

# The one PCX file a one-page conversion wrote.
only_pcx() { head -n 1 "$STDOUT"; }

convert_one() { # method, pdf, options...
    local method=$1 pdf=$2
    shift 2
    rm -rf "$WORK/out" && mkdir -p "$WORK/out"
    run --convert -q -m "$method" -o "$WORK/out" "$@" "$pdf"
}

# What each method must give: "pdf|options|width height dpi-across dpi-down".
CASES=(
    "cropped.pdf||824 1184 144 144"
    "cropped.pdf|--box media|1224 1584 144 144"
    "cropped.pdf|--box trim|824 1184 144 144"
    "trimmed.pdf|--box trim|760 960 144 144"
    "turned.pdf||1584 1224 144 144"
    "a4.pdf|--size 1728|1728 2445 209 209"
    "letter.pdf|--size 1728|1728 2236 203 203"
    "letter.pdf|--size 1728 -r 204x196|1728 2149 204 196"
    "letter.pdf|--size x1000|773 1000 91 91"
    "label6x4.pdf|--size 812x1218 --rotate auto|812 1218 203 203"
    "label6x4.pdf|--size 812x1218 -r 203 --rotate auto|812 1218 203 203"
    "label6x4.pdf|--rotate 90|576 864 144 144"
    "label6x4.pdf|--rotate 180|864 576 144 144"
    "label6x4.pdf|--rotate auto -r 204x98|816 588 204 98"
    "box.pdf|--trim|60 40 144 144"
    "box.pdf|--trim=5|70 50 144 144"
    "box.pdf|--trim --mono|60 40 144 144"
    "blank.pdf|--trim|1 1 144 144"
    "blank.pdf|--trim=3|7 7 144 144"
)
for method in "${METHODS[@]}"; do
    for case in "${CASES[@]}"; do
        IFS='|' read -r pdf options expected <<<"$case"
        # shellcheck disable=SC2086
        convert_one "$method" "$PDFS/$pdf" $options
        expect_status 0 "$method $pdf $options"
        pcx=$(only_pcx)
        [ -n "$pcx" ] || { failed "$method $pdf $options: no PCX file"; continue; }
        got=$(header "$pcx" | cut -d' ' -f1-4)
        [ "$got" = "$expected" ] || failed "$method $pdf $options: header $got, expected $expected"
    done
done

# The same renderer gives the same pixels: the two built-in components, and each against
# its renderer's own output of the same box.
for options in "" "--box media" "--box trim" "--size 1728" "--rotate 90"; do
    # shellcheck disable=SC2086
    convert_one acrobat "$PDFS/trimmed.pdf" $options && pcxtoppm "$(only_pcx)" >"$WORK/acrobat.ppm" 2>/dev/null
    # shellcheck disable=SC2086
    convert_one gflax "$PDFS/trimmed.pdf" $options && pcxtoppm "$(only_pcx)" >"$WORK/gflax.ppm" 2>/dev/null
    cmp -s "$WORK/acrobat.ppm" "$WORK/gflax.ppm" || failed "acrobat and gflax differ with '$options'"
done
convert_one acrobat "$PDFS/cropped.pdf"
pcxtoppm "$(only_pcx)" >"$WORK/mine.ppm" 2>/dev/null
pdftoppm -aa no -aaVector no -r 144 -cropbox -singlefile "$PDFS/cropped.pdf" "$WORK/poppler"
cmp -s "$WORK/mine.ppm" "$WORK/poppler.ppm" || failed "acrobat's crop box is not pdftoppm -cropbox's"
convert_one acrobat "$PDFS/cropped.pdf" --box media
pcxtoppm "$(only_pcx)" >"$WORK/mine.ppm" 2>/dev/null
pdftoppm -aa no -aaVector no -r 144 -singlefile "$PDFS/cropped.pdf" "$WORK/poppler"
cmp -s "$WORK/mine.ppm" "$WORK/poppler.ppm" || failed "acrobat's media box is not pdftoppm's"
for box in crop media; do
    flag=-dUseCropBox
    [ $box = media ] && flag=
    convert_one gs "$PDFS/cropped.pdf" --box $box
    pcxtoppm "$(only_pcx)" >"$WORK/mine.ppm" 2>/dev/null
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pcx24b -r144 $flag -sOutputFile="$WORK/gs.pcx" "$PDFS/cropped.pdf"
    pcxtoppm "$WORK/gs.pcx" 2>/dev/null | cmp -s "$WORK/mine.ppm" - || failed "gs --box $box is not Ghostscript's own"
done
# A size is rendered at the size, not resampled: Ghostscript's own page at that size.
convert_one gs "$PDFS/letter.pdf" --size 1728
pcxtoppm "$(only_pcx)" >"$WORK/mine.ppm" 2>/dev/null
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pcx24b -r203.2941176 -dUseCropBox -dFIXEDMEDIA -g1728x2236 \
    -sOutputFile="$WORK/gs.pcx" "$PDFS/letter.pdf"
pcxtoppm "$WORK/gs.pcx" 2>/dev/null | cmp -s "$WORK/mine.ppm" - || failed "gs --size 1728 is not Ghostscript's own page at 1728 dots"
# A quarter turn is the page turned, pixel for pixel.
convert_one acrobat "$PDFS/label6x4.pdf"
pcxtoppm "$(only_pcx)" 2>/dev/null | pamflip -cw >"$WORK/turned.ppm"
convert_one acrobat "$PDFS/label6x4.pdf" --rotate 90
pcxtoppm "$(only_pcx)" >"$WORK/mine.ppm" 2>/dev/null
cmp -s "$WORK/mine.ppm" "$WORK/turned.ppm" || failed "--rotate 90 is not the page turned clockwise"
# Centred on white: the label fits 812 dots across, and its height is centred.
convert_one acrobat "$PDFS/letter.pdf" --size 1000x1000
[ "$(header "$(only_pcx)" | cut -d' ' -f1-2)" = "1000 1000" ] || failed "--size 1000x1000 is not 1000 x 1000"

# --invert: the same picture through the palette, every bit of the pixels flipped.
for method in "${METHODS[@]}"; do
    convert_one "$method" "$PDFS/box.pdf" --mono && cp "$(only_pcx)" "$WORK/plain.pcx"
    convert_one "$method" "$PDFS/box.pdf" --mono --invert && cp "$(only_pcx)" "$WORK/inverted.pcx"
    # netpbm honours the palette and sees one picture; two readers that ignore it see the
    # plain file and the inverted one alike only where they agree with the device's rule:
    # GraphicsMagick takes bit 1 for white, ImageMagick 6 for black.
    netpbm=$(pcxtoppm "$WORK/plain.pcx" 2>/dev/null | pamtopnm | convert - -depth 8 rgb:- | md5sum)
    [ "$(pcxtoppm "$WORK/inverted.pcx" 2>/dev/null | pamtopnm | convert - -depth 8 rgb:- | md5sum)" = "$netpbm" ] ||
        failed "$method --invert: pcxtoppm sees another picture"
    [ "$(gm convert "$WORK/plain.pcx" -depth 8 rgb:- | md5sum)" = "$netpbm" ] ||
        failed "$method --mono: GraphicsMagick does not see bit 1 as white"
    [ "$(convert "$WORK/inverted.pcx" -depth 8 rgb:- | md5sum)" = "$netpbm" ] ||
        failed "$method --invert: ImageMagick does not see bit 1 as black"
    python3 - "$WORK/plain.pcx" "$WORK/inverted.pcx" <<'PY' || failed "$method --invert: the bits or the palette are not flipped"
import sys
def bits(path):
    data = open(path, "rb").read()
    h, body = data[:128], data[128:]
    out = bytearray()
    i = 0
    while i < len(body):
        b = body[i]
        if b >= 0xC0:
            out += bytes([body[i + 1]]) * (b & 0x3F); i += 2
        else:
            out.append(b); i += 1
    return h, out
ha, a = bits(sys.argv[1]); hb, b = bits(sys.argv[2])
width = int.from_bytes(ha[8:10], "little") + 1
line = int.from_bytes(ha[66:68], "little")
full = width // 8
ok = len(a) == len(b) and ha[16:22] == bytes(3) + b"\xff" * 3 and hb[16:22] == b"\xff" * 3 + bytes(3)
for row in range(0, len(a), line):
    ok = ok and all(a[row + i] ^ b[row + i] == 0xFF for i in range(full))
sys.exit(0 if ok else 1)
PY
done

# --colors 16 --packed: two readers see the same pixels as in the four-plane file.
for method in gs acrobat; do
    convert_one "$method" "$PDFS/trimmed.pdf" --colors 16 && pcxtoppm "$(only_pcx)" >"$WORK/planar.ppm" 2>/dev/null
    convert_one "$method" "$PDFS/trimmed.pdf" --colors 16 --packed
    packed=$(only_pcx)
    [ "$(header "$packed" | cut -d' ' -f5-7)" = "5 4 1" ] || failed "$method --packed: header $(header "$packed")"
    pcxtoppm "$packed" >"$WORK/packed-netpbm.ppm" 2>/dev/null
    cmp -s "$WORK/planar.ppm" "$WORK/packed-netpbm.ppm" || failed "$method --packed: pcxtoppm sees other pixels"
    convert "$WORK/planar.ppm" -depth 8 rgb:"$WORK/planar.rgb"
    for reader in convert "gm convert"; do
        # shellcheck disable=SC2086
        $reader "$packed" -depth 8 rgb:"$WORK/packed.rgb"
        cmp -s "$WORK/planar.rgb" "$WORK/packed.rgb" || failed "$method --packed: $reader sees other pixels"
    done
done

# Annotations and filled-in form fields are shown by default, in every method, and left out
# with --no-annotations: the field's appearance is a black box from x 100 to 180 points.
for method in "${METHODS[@]}"; do
    convert_one "$method" "$PDFS/form.pdf" -r 72
    with=$(pcxtoppm "$(only_pcx)" 2>/dev/null | pamcut -left 140 -top 30 -width 1 -height 1 | ppmtoppm | tail -c 3 | od -An -tu1 | tr -s ' ')
    convert_one "$method" "$PDFS/form.pdf" -r 72 --no-annotations
    without=$(pcxtoppm "$(only_pcx)" 2>/dev/null | pamcut -left 140 -top 30 -width 1 -height 1 | ppmtoppm | tail -c 3 | od -An -tu1 | tr -s ' ')
    [ "$with" = " 0 0 0" ] || failed "$method: the form field is not shown ($with)"
    [ "$without" = " 255 255 255" ] || failed "$method --no-annotations: the form field is shown ($without)"
done

# A fax: one DCX of three 1728-dot one-bit pages at 204 x 196.
for method in "${METHODS[@]}"; do
    convert_one "$method" "$PDFS/letter3.pdf" --device fax-fine
    expect_status 0 "$method --device fax-fine"
    dcx=$(only_pcx)
    [[ $dcx == *.dcx ]] || { failed "$method fax-fine: no DCX file ($dcx)"; continue; }
    python3 - "$dcx" <<'PY' || failed "$method fax-fine: not three 1728-dot one-bit pages at 204x196"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert struct.unpack("<I", data[:4])[0] == 0x3ADE68B1
offsets = [o for o in struct.unpack("<1024I", data[4:4100]) if o]
assert len(offsets) == 3, offsets
for o in offsets:
    x0, y0, x1, y1, dx, dy = struct.unpack("<6H", data[o + 4:o + 16])
    assert (x1 - x0 + 1, dx, dy, data[o + 3], data[o + 65]) == (1728, 204, 196, 1, 1), (x1, dx, dy)
PY
done

# Passwords: an AES-256 document with a user password, for every method.
if command -v qpdf >/dev/null; then
    SECRET='s3cr3t pass"word'
    qpdf --encrypt "$SECRET" owner-secret 256 -- "$PDFS/letter3.pdf" "$PDFS/locked.pdf"
    printf '%s\n' "$SECRET" >"$WORK/right.txt"
    printf 'not it\n' >"$WORK/wrong.txt"
    # Every Ghostscript the run starts tells what it was started with.
    mkdir -p "$WORK/bin"
    cat >"$WORK/bin/gs" <<SH
#!/bin/sh
tr '\\0' '\\n' </proc/\$\$/cmdline >>"$WORK/seen.txt"
tr '\\0' '\\n' </proc/\$\$/environ >>"$WORK/seen.txt"
exec $(command -v gs) "\$@"
SH
    chmod +x "$WORK/bin/gs"
    : >"$WORK/seen.txt"
    for method in "${METHODS[@]}"; do
        PATH=$WORK/bin:$PATH convert_one "$method" "$PDFS/locked.pdf" --password-file "$WORK/right.txt" -j 2
        expect_status 0 "$method, the right password"
        [ "$(wc -l <"$STDOUT")" -eq 3 ] || failed "$method, the right password: $(cat "$STDOUT")"
        PATH=$WORK/bin:$PATH run --convert -q -m "$method" -o "$WORK/out" --password-file - "$PDFS/locked.pdf" <"$WORK/right.txt"
        expect_status 0 "$method, the password on standard input"
        convert_one "$method" "$PDFS/locked.pdf" "$PDFS/letter.pdf" --password-file "$WORK/wrong.txt"
        expect_status 1 "$method, a wrong password"
        expect_grep "locked.pdf: wrong password" "$STDERR" "$method, a wrong password"
        [ "$(wc -l <"$STDOUT")" -eq 1 ] || failed "$method, a wrong password: the batch did not go on"
        convert_one "$method" "$PDFS/locked.pdf"
        expect_status 1 "$method, no password"
        expect_grep "locked.pdf: password required" "$STDERR" "$method, no password"
        expect_no_grep "$SECRET" "$STDERR" "$method: the password on the terminal"
    done
    grep -q "Page\|-r" "$WORK/seen.txt" || grep -q "sDEVICE" "$WORK/seen.txt" || failed "the Ghostscript wrapper saw nothing"
    expect_no_grep "$SECRET" "$WORK/seen.txt" "a child's arguments or environment hold the password"
    expect_no_grep "s3cr3t" "$WORK/seen.txt" "a child's arguments or environment hold the password"
    if grep -rlF "s3cr3t" "$TEMP" "$XDG_CONFIG_HOME" 2>/dev/null | grep -q .; then
        failed "the password was left in a file: $(grep -rlF s3cr3t "$TEMP" "$XDG_CONFIG_HOME")"
    fi
else
    failed "qpdf is missing (scripts/setup.sh installs it)"
fi

# A page box that is empty or inverted fails that document with a reason; the batch goes on.
for method in "${METHODS[@]}"; do
    convert_one "$method" "$PDFS/empty-box.pdf" "$PDFS/inverted-box.pdf" "$PDFS/letter.pdf"
    expect_status 1 "$method, broken boxes"
    expect_grep "empty-box.pdf: page 1: the media box [0 0 0 0] is empty" "$STDERR" "$method, an empty box"
    expect_grep "inverted-box.pdf: page 1: the media box [612 0 0 792] is inverted" "$STDERR" "$method, an inverted box"
    [ "$(wc -l <"$STDOUT")" -eq 1 ] || failed "$method, broken boxes: the batch did not go on"
done

# Wrong command lines: one line each, exit 2, nothing rendered.
printf '' >"$WORK/empty.txt"
BAD=(
    "--size 0|--size needs W, WxH or xH"
    "--size 70000|--size needs W, WxH or xH"
    "--size 100x|--size needs W, WxH or xH"
    "--rotate 45|--rotate needs 90, 180, 270 or auto, not '45'"
    "--trim=-1|--trim needs a margin in dots"
    "--box nonsense|--box needs crop, media, trim, bleed, art, not 'nonsense'"
    "--device nonsense|unknown device 'nonsense' (fax-fine, fax-normal, label-4x6-203"
    "--invert|--invert needs a one-bit kind"
    "--gray --invert|--invert needs a one-bit kind"
    "--packed|--packed goes with --colors 16 only"
    "--colors 256 --packed|--packed goes with --colors 16 only"
    "--password-file $WORK/missing.txt|the password file '$WORK/missing.txt' does not exist"
    "--password-file $WORK/empty.txt|the password file '$WORK/empty.txt' is empty"
    "--password-file $WORK|the password file '$WORK' is a folder"
)
for case in "${BAD[@]}"; do
    IFS='|' read -r options message <<<"$case"
    rm -rf "$WORK/out" && mkdir -p "$WORK/out"
    # shellcheck disable=SC2086
    run --convert -o "$WORK/out" $options "$PDFS/letter.pdf"
    expect_status 2 "$options"
    expect_grep "rastrelle: $message" "$STDERR" "$options"
    [ -z "$(ls -A "$WORK/out")" ] || failed "$options: something was written"
done
if [ "$(id -u)" -ne 0 ]; then
    printf 'x\n' >"$WORK/locked.txt" && chmod 000 "$WORK/locked.txt"
    run --convert --password-file "$WORK/locked.txt" "$PDFS/letter.pdf"
    expect_status 2 "an unreadable password file"
    expect_grep "cannot be read" "$STDERR" "an unreadable password file"
fi

# A size whose free side would pass what a PCX file holds fails that document.
run --convert -q -o "$WORK/out" --size x60000 "$PDFS/label6x4.pdf"
expect_status 1 "--size x60000"
expect_grep "label6x4.pdf: page 1 would be 90000 x 60000 dots at --size x60000, more than the 65535 a PCX file holds" "$STDERR" "--size x60000"

# --device list names every preset with what it sets; a preset's value can be changed.
run --device list
expect_status 0 "--device list"
for name in fax-fine fax-normal label-4x6-203 label-4x6-300 label-2x1-203 ega-16 vga-256; do
    expect_grep "$name" "$STDOUT" "--device list"
done
expect_grep "--size 1728 -r 204x196 --mono --dcx" "$STDOUT" "--device list: fax-fine"
convert_one acrobat "$PDFS/label6x4.pdf" --device label-4x6-203 -r 300
[ "$(header "$(only_pcx)" | cut -d' ' -f1-4)" = "812 1218 300 300" ] || failed "--device label-4x6-203 -r 300: $(header "$(only_pcx)")"
convert_one acrobat "$PDFS/label6x4.pdf" --device label-2x1-203
[ "$(header "$(only_pcx)" | cut -d' ' -f1-6)" = "406 203 203 203 5 1" ] || failed "--device label-2x1-203: $(header "$(only_pcx)")"

finish
