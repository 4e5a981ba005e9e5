#!/bin/sh
# Builds the sample PDFs shipped in appfiles/Samples from the PostScript
# sources in tools/samples.  Run from anywhere:  sh tools/make-samples.sh
#
# The output is reproducible: the dates come from SOURCE_DATE_EPOCH and the
# document ID, which Ghostscript derives from the clock, is replaced by a
# hash of the file's own content.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
src="$here/samples"
out="$here/../appfiles/Samples"
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-1741000000}   # 3 March 2025
export SOURCE_DATE_EPOCH

command -v gs >/dev/null 2>&1 || { echo "make-samples.sh: Ghostscript (gs) is needed" >&2; exit 1; }
mkdir -p "$out"

for name in Letter Brochure Chart FloorPlan; do
    pdf="$out/$name.pdf"
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite \
       -dCompatibilityLevel=1.4 -dAutoRotatePages=/None \
       -o "$pdf" "$src/prologue.ps" "$src/landscape.ps" "$src/$name.ps"
    python3 - "$pdf" <<'PY'
import hashlib, re, sys
path = sys.argv[1]
data = open(path, 'rb').read()
pattern = re.compile(rb'/ID \[<([0-9A-Fa-f]{32})><([0-9A-Fa-f]{32})>\]')
match = pattern.search(data)
if match:
    blank = data[:match.start()] + data[match.end():]
    digest = hashlib.md5(blank).hexdigest().upper().encode()
    data = data[:match.start()] + b'/ID [<' + digest + b'><' + digest + b'>]' + data[match.end():]
    open(path, 'wb').write(data)
PY
    echo "$pdf: $(wc -c < "$pdf") bytes"
done
