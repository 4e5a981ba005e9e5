#!/bin/bash
# A document of thousands of pages, with the default settings (every core) and every
# method: every page becomes one PCX file under its own number, and a page range past page
# 1000 gives exactly those pages. Page n is 8 x (20 + n) points, so at 72 dpi each file's
# height says which page it holds.
source "$(dirname "$0")/cli_common.sh"

PAGES=2000
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$WORK/long.pdf" - <<PS >/dev/null ||
1 1 $PAGES { /n exch def
  << /PageSize [8 20 n add] >> setpagedevice
  0 setgray 2 2 4 4 rectfill showpage } for
PS
    failed "cannot make the document"

# Checks the PCX files of one run: which pages there are, each by its name (the method's
# naming) and by its height.
check_pages() { # what, folder, method, first, last
    "$PY" - "$@" <<'PY' || failed "$1: $(cat "$WORK/check.txt")"
import os, re, struct, sys
what, folder, method, first, last = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
pattern = {"gs": r"long-(\d{3,})\.pcx", "bw": r"long-(\d{3,})\.pcx",
           "acrobat": r"long_Page_(\d{4,})\.pcx", "gflax": r"long(\d+)\.pcx"}[method]
problems, seen = [], set()
for name in os.listdir(folder):
    match = re.fullmatch(pattern, name)
    if not match:
        problems.append(f"unexpected file {name}")
        continue
    page = int(match.group(1))
    with open(os.path.join(folder, name), "rb") as f:
        header = f.read(12)
    xmax, ymax = struct.unpack_from("<2H", header, 8)
    if header[0] != 10 or (xmax + 1, ymax + 1) != (8, 20 + page):
        problems.append(f"{name} is {xmax + 1}x{ymax + 1}, not page {page} (8x{20 + page})")
    seen.add(page)
missing = sorted(set(range(first, last + 1)) - seen)
if missing:
    problems.append(f"{len(missing)} pages missing, from {missing[0]}")
if problems:
    open(os.path.join(os.environ["WORK"], "check.txt"), "w").write("; ".join(problems[:5]))
    sys.exit(1)
PY
}
export WORK

for method in gs bw acrobat gflax; do
    out=$WORK/$method
    mkdir "$out"
    run --convert -q -m "$method" -r 72 -o "$out" "$WORK/long.pdf"
    expect_status 0 "$method"
    [ "$(wc -l <"$STDOUT")" -eq "$PAGES" ] || failed "$method: $(wc -l <"$STDOUT") paths listed"
    check_pages "$method" "$out" "$method" 1 "$PAGES"
    rm -rf "$out"
done

for method in gs acrobat; do
    out=$WORK/range-$method
    mkdir "$out"
    run --convert -q -m "$method" -r 72 -f 995 -l 1010 -o "$out" "$WORK/long.pdf"
    expect_status 0 "$method, pages 995 to 1010"
    check_pages "$method, pages 995 to 1010" "$out" "$method" 995 1010
    [ "$(ls "$out" | wc -l)" -eq 16 ] || failed "$method, pages 995 to 1010: $(ls "$out" | wc -l) files"
done

finish
