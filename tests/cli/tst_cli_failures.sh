#!/bin/bash
# One good and one broken PDF: the good one's pages are listed, the broken one is
# reported on one line with its reason, and the exit status says a file failed.
source "$(dirname "$0")/cli_common.sh"

# Nothing of a program's inner workings reaches the user: no error boxes, no pleas for
# screenshots, no Ghostscript stack dumps.
expect_plain_failures() { # what
    for text in "Application Error" "Please email" "stack" "Unrecoverable" "GPL Ghostscript"; do
        expect_no_grep "$text" "$STDERR" "$1"
    done
}

IN=$WORK/in
OUT=$WORK/out
mkdir -p "$IN" "$OUT"
make_pdf "$IN/good.pdf" 2
echo "this is no PDF" >"$IN/bad.pdf"
# A PCX file of the user's, untouched, is not the run's; a stale page is rewritten.
printf 'mine' >"$OUT/old.pcx"
printf 'stale' >"$OUT/good-001.pcx"
touch -d '2001-01-01' "$OUT/old.pcx" "$OUT/good-001.pcx"

# One document after the other (-j 1): the lines come in list order.
run --convert -j 1 --out "$OUT" "$IN/good.pdf" "$IN/bad.pdf"
expect_status 1 "good and bad"
expect_lines "$STDOUT" "good and bad: PCX files" "$OUT/good-001.pcx" "$OUT/good-002.pcx"
# Progress (not a terminal): a line per converted file with its pages, then the summary.
expect_lines "$STDERR" "good and bad: standard error" \
    "[1/2] $IN/good.pdf: 2 pages" \
    "rastrelle: $IN/bad.pdf: not a PDF or damaged" \
    "$(grep '^rastrelle: 1 file converted (2 pages) in [0-9.]* s, 1 file failed$' "$STDERR")"
expect_grep "rastrelle: 1 file converted (2 pages) in" "$STDERR" "good and bad"
expect_plain_failures "good and bad"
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
expect_lines "$STDERR" "quiet, bad only: standard error" "rastrelle: $IN/bad.pdf: not a PDF or damaged"

# An output folder that does not exist: named, nothing converted, a wrong command line.
run --convert --out "$WORK/nowhere" "$IN/good.pdf"
expect_status 2 "missing output folder"
expect_lines "$STDOUT" "missing output folder: PCX files"
expect_grep "rastrelle: the output folder '$WORK/nowhere' does not exist" "$STDERR" "missing output folder"

# A file that is not there: said plainly, without the window's error box texts.
run --convert --quiet --out "$OUT" "$IN/missing.pdf"
expect_status 1 "missing file"
expect_grep "rastrelle: $IN/missing.pdf: no such file" "$STDERR" "missing file"
expect_lines "$STDERR" "missing file: standard error" "rastrelle: $IN/missing.pdf: no such file"

# Each reason, for each method: one line per file, nothing else.
pdf_from_postscript "$IN/locked.pdf" -sOwnerPassword=o -sUserPassword=u <<'PS'
<< /PageSize [144 144] >> setpagedevice 0.5 setgray 10 10 50 50 rectfill showpage
PS
head -c 400 "$IN/good.pdf" >"$IN/cut.pdf"
for method in gs bw acrobat gflax; do
    run --convert --quiet --method "$method" --out "$OUT" \
        "$IN/missing.pdf" "$IN/bad.pdf" "$IN/locked.pdf" "$IN/cut.pdf"
    expect_status 1 "$method: reasons"
    expect_same_lines "$STDERR" "$method: reasons" \
        "rastrelle: $IN/missing.pdf: no such file" \
        "rastrelle: $IN/bad.pdf: not a PDF or damaged" \
        "rastrelle: $IN/locked.pdf: password required" \
        "rastrelle: $IN/cut.pdf: not a PDF or damaged"
    expect_lines "$STDOUT" "$method: reasons, PCX files"
done

# Ghostscript missing: the renderer's own first line says so.
mkdir "$WORK/bin"
for tool in env rm grep mkdir; do ln -s "$(command -v "$tool")" "$WORK/bin/$tool"; done
PATH=$WORK/bin run --convert --quiet --out "$OUT" "$IN/good.pdf"
expect_status 1 "no Ghostscript"
expect_lines "$STDERR" "no Ghostscript" \
    "rastrelle: $IN/good.pdf: the renderer failed (pdf2tiff.sh: Ghostscript ('gs') was not found. Please install Ghostscript and make sure 'gs' can be found on the PATH.)"
expect_plain_failures "no Ghostscript"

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
expect_same_lines "$STDOUT" "a foreign converter file: PCX files" "$WORK/replaced/good-001.pcx" \
    "$WORK/replaced/good-002.pcx"
cmp -s "$TEMP/nconvert.exe" "$(dirname "$RASTRELLE")/nconvert" || failed "the converter file was not replaced"

# An output folder the PCX files cannot be written to. Root may write anywhere, so then the
# program runs as nobody, with a TEMP of its own.
as_user=()
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null &&
    setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$RASTRELLE"; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# (Under root with a build nobody can reach, the case is left to the unprivileged tests.)
if [ "$(id -u)" -ne 0 ] || [ ${#as_user[@]} -gt 0 ]; then
    chmod 711 "$WORK"
    mkdir -p "$WORK/ro/temp" "$WORK/ro/out"
    cp "$IN/good.pdf" "$WORK/ro/good.pdf"
    chmod 755 "$WORK/ro" && chmod 644 "$WORK/ro/good.pdf" && chmod 555 "$WORK/ro/out"
    [ ${#as_user[@]} -gt 0 ] && chown 65534:65534 "$WORK/ro/temp"
    chmod 700 "$WORK/ro/temp"
    "${as_user[@]}" env -u DISPLAY TEMP="$WORK/ro/temp" XDG_CONFIG_HOME="$WORK/ro/temp" \
        "$RASTRELLE" --convert --quiet --out "$WORK/ro/out" "$WORK/ro/good.pdf" >"$STDOUT" 2>"$STDERR"
    STATUS=$?
    expect_status 1 "read-only output folder"
    expect_lines "$STDOUT" "read-only output folder: PCX files"
    expect_grep "rastrelle: $WORK/ro/good.pdf: could not write PCX: " "$STDERR" "read-only output folder"
    expect_grep "Permission denied (2 of 2 pages not converted)" "$STDERR" "read-only output folder"
    [ "$(wc -l <"$STDERR")" -eq 1 ] || failed "read-only output folder: $(cat "$STDERR")"
fi

# A document that never yields a page (a PostScript loop under a PDF name) is given up
# after --timeout; the batch goes on and nothing of it keeps running.
printf '%%!PS\n{ } loop\n' >"$IN/loop.pdf"
mkdir -p "$WORK/loop"
started=$(date +%s)
run --convert --quiet --timeout 2 --out "$WORK/loop" "$IN/loop.pdf" "$IN/good.pdf"
expect_status 1 "endless document"
expect_same_lines "$STDOUT" "endless document: PCX files" "$WORK/loop/good-001.pcx" "$WORK/loop/good-002.pcx"
expect_grep "rastrelle: $IN/loop.pdf: no progress for 2 s" "$STDERR" "endless document"
[ $(($(date +%s) - started)) -lt 30 ] || failed "endless document: the batch took too long"
! pgrep -f "$TEMP/" >/dev/null || failed "endless document: something still runs: $(pgrep -af "$TEMP/")"

# A folder without PDF files gives an empty list.
mkdir "$WORK/empty"
run --convert "$WORK/empty"
expect_status 1 "empty folder"
expect_grep "No files added." "$STDERR" "empty folder"

finish
