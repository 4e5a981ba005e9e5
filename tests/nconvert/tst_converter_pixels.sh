#!/bin/bash
# Converts a table of small JPEGs with -c 0 and -c 1 and compares the PCX,
# decoded by ImageMagick, byte for byte with ImageMagick's decoding of the
# JPEG; pcx_check checks the file structure and the run-length code.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

# name | expected colour kind | dpi in the header | ImageMagick arguments
CASES=(
    "grey_1x1|gray|72|-size 1x1 xc:gray50 -colorspace Gray"
    "grey_gradient|gray|72|-size 201x64 gradient:black-white -colorspace Gray -quality 85"
    "colour_1x1|rgb|72|-size 1x1 xc:#123456"
    "colour_3x5|rgb|72|-seed 3 -size 3x5 plasma: -quality 90"
    "colour_641x3|rgb|72|-seed 1 -size 641x3 plasma:"
    "white_long_runs|rgb|72|-size 300x7 xc:#FFFFF0"
    "bright_literals|rgb|72|-size 257x40 gradient:#C0E0D0-#FFFFFF -quality 97"
    "subsampled_odd|rgb|72|-seed 2 -size 33x17 plasma: -sampling-factor 2x2"
    "progressive_colour|rgb|72|-seed 4 -size 123x45 plasma: -interlace Plane"
    "progressive_grey|gray|72|-size 99x31 gradient: -colorspace Gray -interlace Plane"
    "larger_than_buffer|rgb|72|-seed 8 -size 700x600 plasma: -quality 80"
    "dpi_per_inch|rgb|300|-size 5x4 xc:navy -units PixelsPerInch -density 300"
    "dpi_per_cm|rgb|254|-size 5x4 xc:navy -units PixelsPerCentimeter -density 100"
    "dpi_x_and_y|rgb|300x150|-size 5x4 xc:navy -units PixelsPerInch -density 300x150"
    "aspect_ratio_only|rgb|72|-size 5x4 xc:navy -units Undefined -density 2x1"
    "dpi_grey_per_cm|gray|117x58|-size 5x4 xc:gray40 -colorspace Gray -units PixelsPerCentimeter -density 46x23"
    # Flat lines: single runs of 63, 64 and 65 bytes and more that reach the
    # line's end, in colour the same in all three planes, so that each run
    # must also stop at the end of its plane.
    "run_63|rgb|72|-size 63x2 xc:#E0E0E0 -type TrueColor"
    "run_64|rgb|72|-size 64x2 xc:#E0E0E0 -type TrueColor"
    "run_65|rgb|72|-size 65x2 xc:#E0E0E0 -type TrueColor"
    "run_64_dark|rgb|72|-size 64x3 xc:#202020 -type TrueColor"
    "run_127_grey|gray|72|-size 127x2 xc:gray90 -colorspace Gray"
    "run_128_grey|gray|72|-size 128x2 xc:gray90 -colorspace Gray"
    "run_129_grey|gray|72|-size 129x2 xc:gray20 -colorspace Gray"
)

# A case's JPEG, ImageMagick's decoding of it (JPEG.raw, as KIND) and its colour space and
# size (JPEG.info), made once for every run (the fixture store).
make_case() { # jpeg, kind, ImageMagick arguments...
    local jpeg=$1 kind=$2
    shift 2
    convert "$@" "$jpeg" &&
        convert "$jpeg" -print '%[colorspace] %w %h\n' "$kind:$jpeg.raw" >"$jpeg.info"
}

for row in "${CASES[@]}"; do
    IFS='|' read -r name kind dpi args <<<"$row"
    jpeg="$WORK/$name.jpg"
    # shellcheck disable=SC2086  # the arguments are meant to split
    made_once "JPEG $kind $args" "$jpeg" "$jpeg.raw" "$jpeg.info" -- make_case "$jpeg" "$kind" $args ||
        { failed "$name: cannot make the JPEG"; continue; }
    read -r space width height <"$jpeg.info"
    actual_kind=$([ "$space" = Gray ] && echo gray || echo rgb)
    [ "$actual_kind" = "$kind" ] || { failed "$name: fixture is $actual_kind, not $kind"; continue; }

    for c in 0 1; do
        pcx="$WORK/$name.c$c.pcx"
        if ! "$NCONVERT" -out pcx -c "$c" -o "$pcx" "$jpeg"; then
            failed "$name -c $c: exit status $?"
            continue
        fi
        "$PCX_CHECK" "$pcx" "$width" "$height" "$kind" "$c" "$dpi" \
            || failed "$name -c $c: structure"
        if ! convert "$pcx" "$kind:$WORK/actual.raw" \
            || ! cmp -s "$jpeg.raw" "$WORK/actual.raw"; then
            failed "$name -c $c: pixels differ from the JPEG's"
        fi
    done
done

# The checker itself: a run of 64 written as one code (its count wraps to 0)
# and a file cut short must not pass.
pcx="$WORK/run_64_grey.pcx"
convert -size 64x2 xc:gray90 -colorspace Gray "$WORK/run_64_grey.jpg"
"$NCONVERT" -c 1 -o "$pcx" "$WORK/run_64_grey.jpg" || failed "run of 64, grey: exit status $?"
"$PCX_CHECK" "$pcx" 64 2 gray 1 72 || failed "run of 64, grey: structure"
"$PY" - "$pcx" "$WORK/one_code.pcx" "$WORK/cut.pcx" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
value = data[129]
one_code = bytes([0xC0 | (64 & 0x3F), value])
open(sys.argv[2], "wb").write(data[:128] + one_code * 2 + data[-769:])
open(sys.argv[3], "wb").write(data[:-1])
PY
for bad in one_code cut; do
    if "$PCX_CHECK" "$WORK/$bad.pcx" 64 2 gray 1 72 2>/dev/null; then
        failed "the checker passes $bad.pcx"
    fi
done

# CMYK input (Adobe-style inverted, as ImageMagick writes it): becomes RGB.
# name | colour | expected first pixel
CMYK_CASES=(
    "cmyk_red|red|255 0 0"
    "cmyk_blue_grey|#336699|51 102 153"
)
for row in "${CMYK_CASES[@]}"; do
    IFS='|' read -r name colour want <<<"$row"
    jpeg="$WORK/$name.jpg"
    convert -size 41x30 "xc:$colour" -colorspace CMYK "$jpeg"
    [ "$(identify -format '%[colorspace]' "$jpeg")" = CMYK ] || { failed "$name: not CMYK"; continue; }
    pcx="$WORK/$name.pcx"
    "$NCONVERT" -out pcx -c 1 -o "$pcx" "$jpeg" || { failed "$name: exit status $?"; continue; }
    "$PCX_CHECK" "$pcx" 41 30 rgb 1 72 || failed "$name: structure"
    read -r -a got < <(convert "$pcx" -crop 1x1+0+0 rgb:- | od -An -tu1)
    read -r -a exp <<<"$want"
    for i in 0 1 2; do
        diff=$((got[i] - exp[i]))
        [ ${diff#-} -le 3 ] || failed "$name: pixel ${got[*]}, expected about $want"
    done
done

finish
