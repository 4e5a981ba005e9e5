#!/usr/bin/env bash
# Page boxes, exact sizes, turning, trimming, inverted and packed pages, for every method,
# through the real program.
source "$(dirname "$0")/cli_common.sh"
source "$(dirname "$0")/device_common.sh"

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
    "$PY" - "$WORK/plain.pcx" "$WORK/inverted.pcx" <<'PY' || failed "$method --invert: the bits or the palette are not flipped"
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

finish
