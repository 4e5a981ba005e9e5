#!/bin/bash
# The paletted outputs (-colors 256 and 16), -threshold and -dpi. Every
# paletted file is decoded by pcx_check and by three independent readers
# (netpbm's pcxtoppm, GraphicsMagick, Pillow), which must agree pixel for
# pixel; xloadimage, which needs a display to decode, only identifies them.
# An image with no more colours than the palette keeps them exactly; one with
# more is quantised about as well as pngquant (the same library) does alone.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

for tool in pcxtoppm gm xloadimage pngquant gs; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
"$PY" -c 'import PIL' 2>/dev/null || { echo "SKIP: Pillow is missing"; exit 77; }
PILLOW="$HERE/pillow_io.py"
MEASURE="$TOOLS/palette_measure"

# The pages, made once for every run (the fixture store).
make_pages() {
    # Twelve flat 16x16 blocks: a JPEG decodes them to few colours.
    convert -size 16x16 xc:red xc:lime xc:blue xc:yellow xc:cyan xc:magenta +append "$WORK/top.png" &&
        convert -size 16x16 xc:white xc:black xc:gray50 xc:orange xc:navy 'xc:#123456' +append \
            "$WORK/bottom.png" &&
        convert "$WORK/top.png" "$WORK/bottom.png" -append -quality 100 -sampling-factor 1x1 \
            "$WORK/blocks.jpg" &&
        # A grey page of text: never more than 256 levels.
        convert -size 203x61 xc:white -fill black -pointsize 22 -annotate +6+40 'Rastrelle, 1.0' \
            -colorspace Gray -quality 90 "$WORK/text.jpg" &&
        # A photograph stand-in: smooth, with thousands of colours.
        convert -seed 7 -size 160x120 plasma: -blur 0x1 -quality 95 "$WORK/photo.jpg"
}
made_once "palette pages" "$WORK"/{blocks,text,photo}.jpg -- make_pages || failed "cannot make the pages"

# The decoded pages, as the 24-bit output holds them: the references (Pillow started once
# for the three).
for name in blocks text photo; do
    "$NCONVERT" -c 1 -o "$WORK/$name.24.pcx" "$WORK/$name.jpg" || failed "$name: 24-bit exit status $?"
done
"$PY" "$PILLOW" pil "$WORK"/{blocks.24.pcx,blocks.ref.raw,text.24.pcx,text.ref.raw,photo.24.pcx,photo.ref.raw}

# Decodes $1 (WIDTH $2, HEIGHT $3, KIND $4, ENCODING $5) into $6, and with every
# reader when run-length coded (as the program writes them; the readers take no
# other). Pillow, started once for them all, decodes them after the last one
# (pillow_check).
PILLOW_LATER=()
decode_all() {
    local pcx=$1 width=$2 height=$3 kind=$4 c=$5 raw=$6
    "$PCX_CHECK" "$pcx" "$width" "$height" "$kind" "$c" 72 --pixels "$raw" \
        || { failed "$pcx: structure"; return 1; }
    [ "$c" = 1 ] || return 0
    pcxtoppm "$pcx" 2>/dev/null | tail -c $((width * height * 3)) >"$raw.netpbm"
    gm convert "$pcx" -depth 8 "rgb:$raw.gm"
    PILLOW_LATER+=("$pcx" "$raw")
    for reader in netpbm gm; do
        cmp -s "$raw" "$raw.$reader" || failed "$pcx: $reader decodes other pixels"
    done
    local colours=${kind#p}
    xloadimage -identify "$pcx" | grep -q "is a ${width}x$height $colours color PC Paintbrush" \
        || failed "$pcx: xloadimage does not take it"
}

# Pillow's decoding of every file decode_all was given, against the strict reader's.
pillow_check() {
    local i files=()
    for ((i = 0; i < ${#PILLOW_LATER[@]}; i += 2)); do
        files+=("${PILLOW_LATER[i]}" "${PILLOW_LATER[i + 1]}.pil")
    done
    "$PY" "$PILLOW" pil "${files[@]}" || failed "Pillow cannot decode them all"
    for ((i = 0; i < ${#PILLOW_LATER[@]}; i += 2)); do
        cmp -s "${PILLOW_LATER[i + 1]}" "${PILLOW_LATER[i + 1]}.pil" ||
            failed "${PILLOW_LATER[i]}: pil decodes other pixels"
    done
}

for name in blocks text photo; do
    read -r width height < <(identify -format '%w %h' "$WORK/$name.jpg")
    colours=$("$MEASURE" colours "$WORK/$name.ref.raw")
    for n in 256 16; do
        for c in 0 1; do
            for dither in "" -dither; do
                pcx="$WORK/$name.$n$dither.c$c.pcx"
                # shellcheck disable=SC2086  # no -dither is no argument
                "$NCONVERT" -colors "$n" $dither -c "$c" -o "$pcx" "$WORK/$name.jpg" \
                    || { failed "$name -colors $n $dither -c $c: exit status $?"; continue; }
                decode_all "$pcx" "$width" "$height" "p$n" "$c" "$pcx.raw" || continue
                if [ "$colours" -le "$n" ]; then
                    cmp -s "$WORK/$name.ref.raw" "$pcx.raw" \
                        || failed "$name ($colours colours) -colors $n $dither: colours not kept"
                else
                    got=$("$MEASURE" colours "$pcx.raw")
                    [ "$got" -le "$n" ] || failed "$name -colors $n: $got colours"
                fi
            done
        done
    done
    case $name in
    blocks) [ "$colours" -le 16 ] || failed "blocks: fixture has $colours colours, not <= 16" ;;
    text) [ "$colours" -gt 16 ] || failed "text: fixture has only $colours colours" ;;
    photo) [ "$colours" -gt 256 ] || failed "photo: fixture has only $colours colours" ;;
    esac
done
pillow_check

# Quantised as well as libimagequant does on its own (pngquant): within 1 dB.
"$PY" "$PILLOW" png "$WORK/photo.ref.raw" 160 120 "$WORK/photo.png"
for dither in "" -dither; do
    fs=--nofs
    [ -n "$dither" ] && fs=
    # shellcheck disable=SC2086
    pngquant --force --speed 4 $fs --output "$WORK/photo.q.png" 256 "$WORK/photo.png" \
        || failed "pngquant failed"
    "$PY" "$PILLOW" unpng "$WORK/photo.q.png" "$WORK/photo.q.raw"
    ours=$("$MEASURE" psnr "$WORK/photo.ref.raw" "$WORK/photo.256$dither.c1.pcx.raw")
    theirs=$("$MEASURE" psnr "$WORK/photo.ref.raw" "$WORK/photo.q.raw")
    echo "photo -colors 256 $dither: PSNR $ours dB, pngquant alone $theirs dB"
    awk -v a="$ours" -v b="$theirs" 'BEGIN { exit !(a >= b - 1) }' \
        || failed "photo -colors 256 $dither: PSNR $ours dB, pngquant $theirs dB"
done
# Dithering brings the 16-colour photo closer to the page as the eye sees it.
plain=$("$MEASURE" blurred "$WORK/photo.ref.raw" "$WORK/photo.16.c1.pcx.raw" 160 120)
dithered=$("$MEASURE" blurred "$WORK/photo.ref.raw" "$WORK/photo.16-dither.c1.pcx.raw" 160 120)
awk -v a="$dithered" -v b="$plain" 'BEGIN { exit !(a < b) }' \
    || failed "-colors 16 -dither: mean error $dithered, not below $plain without"

# The 16-colour header is laid out as Ghostscript's pcx16 lays out its own.
gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pcx16 -g96x32 -r72 -sOutputFile="$WORK/gs16.pcx" \
    -c showpage 2>/dev/null
for field in "0 4" "4 8" "65 68"; do
    read -r from to <<<"$field"
    [ "$(head -c "$to" "$WORK/gs16.pcx" | tail -c $((to - from)) | od -An -tx1)" = \
        "$(head -c "$to" "$WORK/blocks.16.c1.pcx" | tail -c $((to - from)) | od -An -tx1)" ] \
        || failed "-colors 16: header bytes $from..$to differ from Ghostscript's pcx16"
done

# -threshold: white above that share of white, as ImageMagick's -threshold.
convert -size 256x3 gradient:black-white -colorspace Gray -quality 100 "$WORK/ramp.jpg"
"$NCONVERT" -gray -o "$WORK/ramp.gray.pcx" "$WORK/ramp.jpg"
"$PCX_CHECK" "$WORK/ramp.gray.pcx" 256 3 gray 0 72 --pixels "$WORK/ramp.raw"
for percent in 0 1 30 50 77 99 100; do
    convert -size 256x3 -depth 8 "gray:$WORK/ramp.raw" -threshold "$percent%" -depth 8 \
        "gray:$WORK/expected.raw"
    for option in "-mono" "-colors 2"; do
        # shellcheck disable=SC2086
        "$NCONVERT" $option -threshold "$percent" -c 1 -o "$WORK/cut.pcx" "$WORK/ramp.jpg" \
            || { failed "$option -threshold $percent: exit status $?"; continue; }
        "$PCX_CHECK" "$WORK/cut.pcx" 256 3 mono 1 72 --pixels "$WORK/cut.raw" \
            && cmp -s "$WORK/expected.raw" "$WORK/cut.raw" \
            || failed "$option -threshold $percent: not ImageMagick's cut"
    done
done

# -dpi: both resolution fields of a page that records none (PNM), every kind.
convert "$WORK/blocks.jpg" "$WORK/blocks.ppm"
for row in "rgb|" "gray|-gray" "mono|-mono" "mono|-dither" "p256|-colors 256" "p16|-colors 16"; do
    IFS='|' read -r kind option <<<"$row"
    # shellcheck disable=SC2086
    "$NCONVERT" $option -dpi 204x196 -c 1 -o "$WORK/fax.pcx" "$WORK/blocks.ppm" \
        && "$PCX_CHECK" "$WORK/fax.pcx" 96 32 "$kind" 1 204x196 \
        || failed "$kind -dpi 204x196: header"
done

# Unusable values: a usage error, and nothing written.
for bad in "-colors 3" "-colors 0" "-colors 512" "-threshold 101" "-threshold -1" \
    "-threshold 5%" "-dpi 0x100" "-dpi 100x" "-dpi x100" "-dpi 70000" "-colors 16 -gray" \
    "-colors 256 -mono"; do
    # shellcheck disable=SC2086
    "$NCONVERT" $bad -o "$WORK/bad.pcx" "$WORK/blocks.jpg" 2>"$WORK/err"
    status=$?
    [ "$status" -eq 2 ] || failed "$bad: exit status $status, expected 2"
    [ "$(wc -l <"$WORK/err")" -eq 1 ] || failed "$bad: not one line on stderr"
    [ -z "$(leftovers "$WORK/bad.pcx")" ] || failed "$bad: left files behind"
done

finish
