#!/bin/bash
# Binary PNM input (P6 colour, P5 grey, P4 black and white), recognised by its
# content whatever its name: each converted with -c 0 and -c 1 and compared,
# decoded by the strict checker, byte for byte with ImageMagick's decoding of
# the PNM file. The resolution comes from -dpi (72 without it).
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

# name | file name | kind of PCX | expected pixels as | -dpi | ImageMagick arguments
CASES=(
    "colour_1x1|a.ppm|rgb|rgb|-|-size 1x1 xc:#123456"
    "colour_plasma|page.ppm|rgb|rgb|144|-seed 3 -size 123x45 plasma:"
    "colour_named_jpg|current00001.jpg|rgb|rgb|300|-seed 4 -size 65x9 plasma:"
    "colour_no_ending|page|rgb|rgb|-|-seed 5 -size 7x3 plasma:"
    "grey_gradient|g.pgm|gray|gray|72|-size 201x64 gradient:black-white"
    "grey_runs|g.pgm|gray|gray|-|-size 129x2 xc:gray20"
    "bw_13_wide|b.pbm|gray|gray|-|-seed 6 -size 13x5 plasma: -threshold 50%"
    "bw_8_wide|b.pbm|gray|gray|-|-seed 7 -size 8x4 plasma: -threshold 50%"
    "bw_641_wide|b.pbm|gray|gray|96|-seed 8 -size 641x3 plasma: -threshold 50%"
)

# A case's image (written by ImageMagick as text, then as binary PNM), its size (IMAGE.size)
# and ImageMagick's decoding of it (IMAGE.raw, as AS), made once for every run (the fixture
# store).
make_case() { # image, format, as, ImageMagick arguments...
    local image=$1 format=$2 as=$3
    shift 3
    convert "$@" -compress none -depth 8 "$format:$image.tmp" &&
        convert "$format:$image.tmp" "$format:$image" &&
        identify -format '%w %h' "$format:$image" >"$image.size" &&
        convert "$format:$image" -depth 8 "$as:$image.raw" &&
        rm -f "$image.tmp"
}

for row in "${CASES[@]}"; do
    IFS='|' read -r name file kind as dpi args <<<"$row"
    mkdir -p "$WORK/$name"
    image="$WORK/$name/$file"
    case $file in
    *.pgm) format=pgm ;;
    *.pbm) format=pbm ;;
    *) format=ppm ;;
    esac
    # shellcheck disable=SC2086  # the arguments are meant to split
    made_once "PNM $format $as $args" "$image" "$image.size" "$image.raw" -- \
        make_case "$image" "$format" "$as" $args || { failed "$name: cannot make the image"; continue; }
    read -r width height <"$image.size"
    dpi_args=()
    [ "$dpi" = - ] || dpi_args=(-dpi "$dpi")
    for c in 0 1; do
        pcx="$WORK/$name.c$c.pcx"
        "$NCONVERT" -c "$c" "${dpi_args[@]}" -o "$pcx" "$image" || { failed "$name -c $c: exit status $?"; continue; }
        "$PCX_CHECK" "$pcx" "$width" "$height" "$kind" "$c" "${dpi/-/72}" \
            --pixels "$WORK/actual.raw" || { failed "$name -c $c: structure"; continue; }
        cmp -s "$image.raw" "$WORK/actual.raw" || failed "$name -c $c: pixels differ from the image's"
    done
done

# -gray, -mono and -dither of a lossless colour page: exactly its luma (0.299 R + 0.587 G +
# 0.114 B, rounded), cut at 128 or dithered, against a reference computed from the image.
convert -seed 9 -size 77x41 plasma: -depth 8 "$WORK/modes.ppm"
convert "$WORK/modes.ppm" -depth 8 "rgb:$WORK/modes.rgb"
"$GREY_REFERENCE" grey 77 41 "$WORK/modes.rgb" "$WORK/expected.gray"
for mode in gray mono dither; do
    expected=$WORK/expected.gray kind=gray
    if [ "$mode" != gray ]; then
        "$GREY_REFERENCE" "$mode" 77 41 "$WORK/expected.gray" "$WORK/expected.$mode"
        expected=$WORK/expected.$mode kind=mono
    fi
    for c in 0 1; do
        "$NCONVERT" "-$mode" -c "$c" -o "$WORK/modes.pcx" "$WORK/modes.ppm" || { failed "-$mode -c $c: exit status $?"; continue; }
        "$PCX_CHECK" "$WORK/modes.pcx" 77 41 "$kind" "$c" 72 --pixels "$WORK/actual.raw" &&
            cmp -s "$expected" "$WORK/actual.raw" || failed "-$mode -c $c: pixels differ from the reference"
    done
done

# A JPEG keeps its own resolution: -dpi is only for images that record none.
convert -size 5x4 xc:navy -units PixelsPerInch -density 300 "$WORK/dense.jpg"
"$NCONVERT" -dpi 144 -o "$WORK/dense.pcx" "$WORK/dense.jpg" || failed "JPEG with -dpi: exit status $?"
"$PCX_CHECK" "$WORK/dense.pcx" 5 4 rgb 0 300 || failed "JPEG with -dpi: not its own 300 dpi"

# Comments in the header, as Ghostscript writes one, and the smallest separators.
printf 'P6\n# a comment\n2 1 # another\n255\n\1\2\3\4\5\6' >"$WORK/comments.ppm"
printf 'P5 2 1 255 \7\10' >"$WORK/tight.pgm"
for f in comments.ppm tight.pgm; do
    "$NCONVERT" -o "$WORK/$f.pcx" "$WORK/$f" || failed "$f: exit status $?"
done
"$PCX_CHECK" "$WORK/comments.ppm.pcx" 2 1 rgb 0 72 --pixels "$WORK/actual.raw" &&
    [ "$(od -An -tu1 "$WORK/actual.raw" | tr -s ' ')" = " 1 2 3 4 5 6" ] || failed "comments.ppm: pixels"
"$PCX_CHECK" "$WORK/tight.pgm.pcx" 2 1 gray 0 72 --pixels "$WORK/actual.raw" &&
    [ "$(od -An -tu1 "$WORK/actual.raw" | tr -s ' ')" = " 7 8" ] || failed "tight.pgm: pixels"

finish
