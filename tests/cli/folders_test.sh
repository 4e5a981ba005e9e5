#!/bin/bash
# A folder on the command line is expanded as a drop expands it (every file of its tree,
# breadth first); with --ext only the files with that extension are taken from folders.
source "$(dirname "$0")/common.sh"

SRC=$WORK/src
mkdir -p "$SRC/sub" "$WORK/out"
make_pdf "$SRC/top.pdf" 1
make_pdf "$SRC/sub/deep.pdf" 1
echo "just notes" >"$SRC/sub/notes.txt"

# As a drop: the text file is taken too, and cannot be converted.
run --convert --out "$WORK/out" "$SRC"
expect_status 1 "drop expansion"
expect_lines "$STDOUT" "drop expansion: PCX files" "$WORK/out/top-001.pcx" "$WORK/out/deep-001.pcx"
expect_grep "rastrelle: $SRC/sub/notes.txt: not a PDF or damaged" "$STDERR" "drop expansion"
expect_grep "[1/3] Processing: top.pdf" "$STDERR" "drop expansion"
expect_grep "[2/3] Processing: deep.pdf" "$STDERR" "drop expansion"
expect_grep "[3/3] Processing: notes.txt" "$STDERR" "drop expansion"
for f in top-001 deep-001; do
    is_pcx "$WORK/out/$f.pcx" || failed "drop expansion: $f.pcx is no PCX file"
done

# With --ext pdf (and the results beside the sources): the text file is left out, a file
# named directly is still taken whatever its extension.
cp "$SRC/top.pdf" "$WORK/direct.PDFX"
run --convert --ext pdf "$SRC" "$WORK/direct.PDFX"
expect_status 0 "--ext pdf"
expect_lines "$STDOUT" "--ext pdf: PCX files" \
    "$SRC/top-001.pcx" "$SRC/sub/deep-001.pcx" "$WORK/direct-001.pcx"
expect_no_grep "notes.txt" "$STDERR" "--ext pdf"
expect_grep "[3/3] Processing: direct.PDFX" "$STDERR" "--ext pdf"
for f in "$SRC/top-001.pcx" "$SRC/sub/deep-001.pcx" "$WORK/direct-001.pcx"; do
    is_pcx "$f" || failed "--ext pdf: $f is no PCX file"
done
[ -z "$(find "$WORK" -iname '*.jpg')" ] || failed "page images were left: $(find "$WORK" -iname '*.jpg')"

# Relative paths are taken from the current folder.
cd "$WORK" || exit 1
run --convert --quiet --out out src/sub/deep.pdf
cd - >/dev/null || exit 1
expect_status 0 "relative paths"
expect_lines "$STDOUT" "relative paths" "$WORK/out/deep-001.pcx"

finish
