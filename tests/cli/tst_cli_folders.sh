#!/bin/bash
# A folder on the command line gives the files of its tree (breadth first) that end in
# ".pdf" in any letter case; --ext names another extension, --ext '*' takes every file, as
# a drop onto the list does. Files named directly are always taken.
source "$(dirname "$0")/cli_common.sh"

SRC=$WORK/src
mkdir -p "$SRC/sub" "$WORK/out"
make_pdf "$SRC/top.pdf" 1
make_pdf "$SRC/sub/deep.pdf" 1
make_pdf "$SRC/sub/LOUD.PDF" 1
echo "just notes" >"$SRC/sub/notes.txt"

# By default: the PDF files only, whatever the letter case of their extension.
run --convert --out "$WORK/out" "$SRC"
expect_status 0 "PDF files only"
expect_same_lines "$STDOUT" "PDF files only: PCX files" \
    "$WORK/out/top-001.pcx" "$WORK/out/deep-001.pcx" "$WORK/out/LOUD-001.pcx"
expect_no_grep "notes.txt" "$STDERR" "PDF files only"
# Documents side by side are listed as they are done, whatever their place in the list.
expect_grep "/3] $SRC/sub/LOUD.PDF: 1 page" "$STDERR" "PDF files only"
for f in top-001 deep-001 LOUD-001; do
    is_pcx "$WORK/out/$f.pcx" || failed "PDF files only: $f.pcx is no PCX file"
done

# Results beside the sources, twice: the second run does not take the first one's PCX
# files for documents.
for round in 1 2; do
    run --convert --quiet "$SRC"
    expect_status 0 "beside, round $round"
    expect_same_lines "$STDOUT" "beside, round $round: PCX files" \
        "$SRC/top-001.pcx" "$SRC/sub/deep-001.pcx" "$SRC/sub/LOUD-001.pcx"
done
rm -f "$SRC"/*.pcx "$SRC"/sub/*.pcx

# --ext '*': every file, as a drop; the text file cannot be converted.
run --convert --ext '*' --out "$WORK/out" "$SRC"
expect_status 1 "every file"
expect_grep "rastrelle: $SRC/sub/notes.txt: not a PDF or damaged" "$STDERR" "every file"
[ "$(wc -l <"$STDOUT")" -eq 3 ] || failed "every file: $(cat "$STDOUT")"

# --ext txt takes the text file alone from the folder; a file named directly is still
# taken whatever its extension.
cp "$SRC/top.pdf" "$WORK/direct.PDFX"
run --convert --ext .txt --out "$WORK/out" "$SRC" "$WORK/direct.PDFX"
expect_status 1 "--ext txt"
expect_lines "$STDOUT" "--ext txt: PCX files" "$WORK/out/direct-001.pcx"
expect_grep "rastrelle: $SRC/sub/notes.txt: not a PDF or damaged" "$STDERR" "--ext txt"
expect_no_grep "top.pdf" "$STDERR" "--ext txt"
[ -z "$(find "$WORK" -iname '*.jpg')" ] || failed "page images were left: $(find "$WORK" -iname '*.jpg')"

# Relative paths are taken from the current folder.
cd "$WORK" || exit 1
run --convert --quiet --out out src/sub/deep.pdf
cd - >/dev/null || exit 1
expect_status 0 "relative paths"
expect_lines "$STDOUT" "relative paths" "$WORK/out/deep-001.pcx"

finish
