# shellcheck shell=bash
# Shared by the device tests: the PDF fixtures of tests/cli/device_pdfs.py, the header of a
# PCX file, one conversion at a time. Sourced after cli_common.sh.
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
command -v gs >/dev/null || { echo "SKIP: Ghostscript missing"; exit 77; }
PDFS=$WORK/pdfs
mkdir -p "$PDFS"
"$PY" "$HERE/device_pdfs.py" "$PDFS"
METHODS=(gs bw acrobat gflax)

# "W H DPIX DPIY VERSION BITS PLANES" of a PCX file's header, read by od (a start of
# Python for each file cost more than the conversion).
header() {
    local x0 y0 x1 y1 dx dy version bits planes
    read -r x0 y0 x1 y1 dx dy < <(od -An -v -tu2 -j4 -N12 --endian=little "$1")
    read -r version < <(od -An -tu1 -j1 -N1 "$1")
    read -r bits < <(od -An -tu1 -j3 -N1 "$1")
    read -r planes < <(od -An -tu1 -j65 -N1 "$1")
    echo "$((x1 - x0 + 1)) $((y1 - y0 + 1)) $dx $dy $version $bits $planes"
}

# The one PCX file a one-page conversion wrote.
only_pcx() { head -n 1 "$STDOUT"; }

convert_one() { # method, pdf, options...
    local method=$1 pdf=$2
    shift 2
    rm -rf "$WORK/out" && mkdir -p "$WORK/out"
    run --convert -q -m "$method" -o "$WORK/out" "$@" "$pdf"
}

