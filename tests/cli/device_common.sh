# shellcheck shell=bash
# Shared by the device tests: the PDF fixtures of tests/cli/device_pdfs.py, the header of a
# PCX file, one conversion at a time. Sourced after cli_common.sh.
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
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

