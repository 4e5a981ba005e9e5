# shellcheck shell=bash
# Shared by the device tests: the PDF fixtures of tests/cli/device_pdfs.py, the header of a
# PCX file, one conversion at a time. Sourced after cli_common.sh.
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
command -v gs >/dev/null || { echo "SKIP: Ghostscript missing"; exit 77; }
PDFS=$WORK/pdfs
mkdir -p "$PDFS"
"$PY" "$HERE/device_pdfs.py" "$PDFS"
METHODS=(gs bw acrobat gflax)

# shellcheck source=../support/pcx_header.sh
source "$HERE/../support/pcx_header.sh"

# The one PCX file a one-page conversion wrote.
only_pcx() { head -n 1 "$STDOUT"; }

convert_one() { # method, pdf, options...
    local method=$1 pdf=$2
    shift 2
    rm -rf "$WORK/out" && mkdir -p "$WORK/out"
    run --convert -q -m "$method" -o "$WORK/out" "$@" "$pdf"
}

