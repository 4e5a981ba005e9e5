#!/bin/bash
# The -gray, -mono and -dither outputs: headers and pixels of grey, colour,
# CMYK and progressive JPEGs, each with -c 0 and -c 1. The grey output is
# checked against the luma of ImageMagick's decoding; the 1-bit outputs
# against a reference cut and Floyd-Steinberg diffusion of the grey output,
# and the dithered one also for keeping the tone of every column strip.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

# name | dpi in the header | largest luma difference | ImageMagick arguments
CASES=(
    "grey_gradient|72|0|-size 201x64 gradient:black-white -colorspace Gray -quality 85"
    "grey_1x1|72|0|-size 1x1 xc:gray50 -colorspace Gray"
    "colour_444|72|4|-seed 3 -size 123x45 plasma: -quality 95 -sampling-factor 1x1"
    "colour_420_odd|72|8|-seed 2 -size 33x17 plasma: -sampling-factor 2x2"
    "colour_progressive|72|6|-seed 4 -size 123x45 plasma: -interlace Plane"
    "colour_gradient_9_wide|72|1|-size 9x40 gradient:#F0E0D0-#102030 -quality 97"
    "cmyk|72|2|-seed 5 -size 41x30 plasma: -colorspace CMYK -quality 95"
    "dpi_300_by_150|300x150|4|-seed 6 -size 17x5 plasma: -units PixelsPerInch -density 300x150"
)

# A case's JPEG, its colour space and size (JPEG.info) and ImageMagick's decoding of it
# (JPEG.raw: grey for a grey JPEG, else RGB), made once for every run (the fixture store).
make_case() { # jpeg, ImageMagick arguments...
    local jpeg=$1 space width height
    shift
    convert "$@" "$jpeg" &&
        read -r space width height < <(identify -format '%[colorspace] %w %h\n' "$jpeg") &&
        echo "$space $width $height" >"$jpeg.info" || return
    if [ "$space" = Gray ]; then
        convert "$jpeg" "gray:$jpeg.raw"
    else
        convert "$jpeg" "rgb:$jpeg.raw"
    fi
}

for row in "${CASES[@]}"; do
    IFS='|' read -r name dpi max_diff args <<<"$row"
    jpeg="$WORK/$name.jpg"
    # shellcheck disable=SC2086  # the arguments are meant to split
    made_once "JPEG $args" "$jpeg" "$jpeg.info" "$jpeg.raw" -- make_case "$jpeg" $args ||
        { failed "$name: cannot make the JPEG"; continue; }
    read -r space width height <"$jpeg.info"
    grey="$WORK/$name.grey.raw"
    for c in 0 1; do
        pcx="$WORK/$name.gray.c$c.pcx"
        "$NCONVERT" -gray -c "$c" -o "$pcx" "$jpeg" || { failed "$name -gray -c $c: exit status $?"; continue; }
        "$PCX_CHECK" "$pcx" "$width" "$height" gray "$c" "$dpi" --pixels "$grey" \
            || failed "$name -gray -c $c: structure"
    done
    if [ "$space" = Gray ]; then
        # A grey JPEG comes out exactly as decoded, as without -gray.
        cmp -s "$jpeg.raw" "$grey" || failed "$name -gray: pixels differ from the JPEG's"
    else
        "$GREY_REFERENCE" luma "$width" "$height" "$jpeg.raw" "$grey" "$max_diff" \
            || failed "$name -gray: not the image's luma"
    fi

    for mode in mono dither; do
        "$GREY_REFERENCE" "$mode" "$width" "$height" "$grey" "$WORK/expected.raw"
        for c in 0 1; do
            pcx="$WORK/$name.$mode.c$c.pcx"
            "$NCONVERT" "-$mode" -c "$c" -o "$pcx" "$jpeg" \
                || { failed "$name -$mode -c $c: exit status $?"; continue; }
            "$PCX_CHECK" "$pcx" "$width" "$height" mono "$c" "$dpi" \
                --pixels "$WORK/actual.raw" || { failed "$name -$mode -c $c: structure"; continue; }
            cmp -s "$WORK/expected.raw" "$WORK/actual.raw" \
                || failed "$name -$mode -c $c: pixels differ from the reference"
        done
    done
    if [ "$height" -ge 40 ]; then # enough rows to even the diffusion out
        "$GREY_REFERENCE" tone "$width" "$height" "$grey" "$WORK/actual.raw" 12 \
            || failed "$name -dither: tone not kept"
    fi
done

# Flat images: no dithering pattern on pure black or white, an even one on
# mid grey. name | colour | white pixels expected (of 64x64)
FLAT_CASES=(
    "black|#000000|0"
    "white|#FFFFFF|4096"
    "mid grey|#808080|2048"
)
for row in "${FLAT_CASES[@]}"; do
    IFS='|' read -r name colour want <<<"$row"
    made_once "JPEG -size 64x64 xc:$colour -colorspace Gray" "$WORK/flat.jpg" -- \
        convert -size 64x64 "xc:$colour" -colorspace Gray "$WORK/flat.jpg"
    "$NCONVERT" -dither -o "$WORK/flat.pcx" "$WORK/flat.jpg" || { failed "flat $name: exit status $?"; continue; }
    "$PCX_CHECK" "$WORK/flat.pcx" 64 64 mono 0 72 --pixels "$WORK/flat.raw" \
        || { failed "flat $name: structure"; continue; }
    white=$(tr -d '\000' <"$WORK/flat.raw" | wc -c)
    [ $((white - want)) -le 64 ] && [ $((want - white)) -le 64 ] \
        || failed "flat $name: $white white pixels, expected about $want"
done

# -mono -dither dithers, in either order; -gray with a 1-bit mode is refused.
jpeg="$WORK/colour_444.jpg"
"$NCONVERT" -dither -o "$WORK/plain_dither.pcx" "$jpeg"
for args in "-mono -dither" "-dither -mono"; do
    # shellcheck disable=SC2086  # the arguments are meant to split
    "$NCONVERT" $args -o "$WORK/both.pcx" "$jpeg" || failed "$args: exit status $?"
    cmp -s "$WORK/plain_dither.pcx" "$WORK/both.pcx" || failed "$args: not the dithered image"
done
for args in "-gray -mono" "-dither -gray"; do
    # shellcheck disable=SC2086  # the arguments are meant to split
    "$NCONVERT" $args -o "$WORK/none.pcx" "$jpeg" 2>"$WORK/stderr"
    status=$?
    [ "$status" -eq 2 ] || failed "$args: exit status $status, expected 2"
    grep -q 'exclude each other' "$WORK/stderr" || failed "$args: message $(cat "$WORK/stderr")"
    [ -z "$(leftovers "$WORK/none.pcx")" ] || failed "$args: left $(leftovers "$WORK/none.pcx")"
done

finish
