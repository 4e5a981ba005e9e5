#!/bin/bash
# Writes the fuzzing seed corpus: a few tiny JPEGs of each kind the
# converter meets (grey, colour in each subsampling, progressive, CMYK,
# restart markers, a resolution). Needs ImageMagick's convert.
# Usage: nconvert/fuzz/make_seeds.sh FOLDER
set -euo pipefail
OUT=${1:?usage: $0 FOLDER}
mkdir -p "$OUT"
seed() { local name=$1; shift; convert "$@" "$OUT/$name.jpg"; }
seed grey -size 9x7 gradient: -colorspace Gray -quality 80
seed colour_444 -seed 1 -size 8x8 plasma: -sampling-factor 1x1 -quality 90
seed colour_420 -seed 2 -size 17x9 plasma: -sampling-factor 2x2 -quality 75
seed colour_422 -seed 3 -size 16x3 plasma: -sampling-factor 2x1 -quality 60
seed progressive -seed 4 -size 12x10 plasma: -interlace Plane -quality 70
seed progressive_grey -size 10x6 gradient: -colorspace Gray -interlace Plane
seed cmyk -seed 5 -size 6x6 plasma: -colorspace CMYK -quality 70
seed restarts -seed 6 -size 24x16 plasma: -define jpeg:restart-interval=1 -quality 50
seed density -size 3x2 xc:navy -units PixelsPerCentimeter -density 100 -quality 50
ls "$OUT"
