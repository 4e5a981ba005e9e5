#!/bin/bash
# One good and one broken PDF: the good one's pages are listed, the broken one is
# reported, and the exit status says a file failed.
source "$(dirname "$0")/common.sh"

IN=$WORK/in
OUT=$WORK/out
mkdir -p "$IN" "$OUT"
make_pdf "$IN/good.pdf" 2
echo "this is no PDF" >"$IN/bad.pdf"
# A PCX file of the user's, untouched, is not the run's; a stale page is rewritten.
printf 'mine' >"$OUT/old.pcx"
printf 'stale' >"$OUT/good-001.pcx"
touch -d '2001-01-01' "$OUT/old.pcx" "$OUT/good-001.pcx"

run --convert --out "$OUT" "$IN/good.pdf" "$IN/bad.pdf"
expect_status 1 "good and bad"
expect_lines "$STDOUT" "good and bad: PCX files" "$OUT/good-001.pcx" "$OUT/good-002.pcx"
expect_grep "rastrelle: $IN/bad.pdf: not a PDF or damaged" "$STDERR" "good and bad"
expect_no_grep "Done." "$STDERR" "good and bad"
expect_grep "[1/2] Processing: good.pdf" "$STDERR" "good and bad"
expect_grep "[2/2] Processing: bad.pdf" "$STDERR" "good and bad"
for f in good-001 good-002; do
    is_pcx "$OUT/$f.pcx" || failed "good and bad: $f.pcx is no PCX file"
done
[ "$(cat "$OUT/old.pcx")" = mine ] || failed "the user's PCX file was changed"
[ -z "$(find "$OUT" -iname '*.jpg')" ] || failed "page images were left in the output folder"

# --quiet leaves out the progress lines, never the messages.
run --convert --quiet --out "$OUT" "$IN/bad.pdf"
expect_status 1 "quiet, bad only"
expect_lines "$STDOUT" "quiet, bad only: PCX files"
expect_grep "rastrelle: $IN/bad.pdf: not a PDF or damaged" "$STDERR" "quiet, bad only"
expect_no_grep "Processing:" "$STDERR" "quiet, bad only"

# An output folder that does not exist: the window's message, nothing converted.
run --convert --out "$WORK/nowhere" "$IN/good.pdf"
expect_status 1 "missing output folder"
expect_lines "$STDOUT" "missing output folder: PCX files"
expect_grep "Folder does not exist. Please select another folder." "$STDERR" "missing output folder"

# A file that is not there: said plainly, without the window's error box texts.
run --convert --quiet --out "$OUT" "$IN/missing.pdf"
expect_status 1 "missing file"
expect_grep "rastrelle: $IN/missing.pdf: no such file" "$STDERR" "missing file"
expect_no_grep "Application Error" "$STDERR" "missing file"
expect_no_grep "Please email" "$STDERR" "missing file"

# A page whose PCX file cannot be written: the file is reported and the exit status says
# so, while the pages that did convert are listed.
mkdir -p "$WORK/pagefail/good-002.pcx"
run --convert --quiet --out "$WORK/pagefail" "$IN/good.pdf"
expect_status 1 "a page not converted"
expect_lines "$STDOUT" "a page not converted: PCX files" "$WORK/pagefail/good-001.pcx"
expect_grep "rastrelle: $IN/good.pdf: could not write PCX" "$STDERR" "a page not converted"

# A converter file in TEMP that is not the program's own is replaced, never run.
printf '#!/bin/sh\nexit 0\n' >"$TEMP/nconvert.exe"
chmod 700 "$TEMP/nconvert.exe"
mkdir -p "$WORK/replaced"
run --convert --quiet --out "$WORK/replaced" "$IN/good.pdf"
expect_status 0 "a foreign converter file"
expect_lines "$STDOUT" "a foreign converter file: PCX files" "$WORK/replaced/good-001.pcx" \
    "$WORK/replaced/good-002.pcx"
cmp -s "$TEMP/nconvert.exe" "$(dirname "$RASTRELLE")/nconvert" || failed "the converter file was not replaced"

# A folder without files gives an empty list.
mkdir "$WORK/empty"
run --convert "$WORK/empty"
expect_status 1 "empty folder"
expect_grep "No files added." "$STDERR" "empty folder"

finish
