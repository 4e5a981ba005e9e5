#!/bin/bash
# What is wrong with an input is found before any renderer starts and said as it is: a
# missing, unreadable or non-regular file, a page range past the last page, a page too
# large for PCX. A file named twice is converted once. Long and non-UTF-8 names.
source "$(dirname "$0")/cli_common.sh"

make_pdf "$WORK/doc.pdf" 3
mkdir "$WORK/out"
mkfifo "$WORK/pipe.pdf"

# A stand-in Ghostscript notes every start: for files that fail the check, none may happen.
mkdir "$WORK/bin"
cat >"$WORK/bin/gs" <<STANDIN
#!/bin/sh
echo started >>"$WORK/gs-started"
exit 1
STANDIN
chmod +x "$WORK/bin/gs"

# -- inputs that are no readable PDF file: one line each, at once --------------------------
# what | the file | the reason
CASES=(
    "missing|@W@/missing.pdf|no such file"
    "FIFO|@W@/pipe.pdf|not a regular file (a FIFO)"
)
for row in "${CASES[@]}"; do
    IFS='|' read -r what file reason <<<"$row"
    file=${file//@W@/$WORK}
    for method in gs acrobat; do
        rm -f "$WORK/gs-started"
        PATH=$WORK/bin:$PATH timeout -k 5 60 env -u DISPLAY -u WAYLAND_DISPLAY "$RASTRELLE" --convert \
            -q -m "$method" -o "$WORK/out" "$file" >"$STDOUT" 2>"$STDERR"
        STATUS=$?
        expect_status 1 "$what, $method"
        expect_lines "$STDERR" "$what, $method" "rastrelle: $file: $reason"
        [ -e "$WORK/gs-started" ] && failed "$what, $method: a renderer was started"
    done
done
# Five missing files with two workers: each told, none rendered.
rm -f "$WORK/gs-started"
PATH=$WORK/bin:$PATH timeout -k 5 60 env -u DISPLAY "$RASTRELLE" --convert -q -j 5 -o "$WORK/out" \
    "$WORK"/m{1,2,3,4,5}.pdf >"$STDOUT" 2>"$STDERR"
[ "$(grep -c ': no such file$' "$STDERR")" = 5 ] || failed "five missing files: $(cat "$STDERR")"
[ -e "$WORK/gs-started" ] && failed "five missing files: a renderer was started"

# An unreadable file (meaningful only for a user the permissions hold back).
if [ "$(id -u)" != 0 ]; then
    cp "$WORK/doc.pdf" "$WORK/locked.pdf"
    chmod 000 "$WORK/locked.pdf"
    run --convert -q -o "$WORK/out" "$WORK/locked.pdf"
    expect_status 1 "unreadable"
    expect_grep "locked.pdf: cannot be read (Permission denied)" "$STDERR" "unreadable"
fi

# -- a page range past the end is its own reason -------------------------------------------
# arguments | the reason
RANGES=(
    "-f 5|pages from 5 on are past the last page, 3"
    "-f 5 -l 5|pages 5 to 5 are past the last page, 3"
    "-f 4 -l 9|pages 4 to 9 are past the last page, 3"
)
for row in "${RANGES[@]}"; do
    IFS='|' read -r range reason <<<"$row"
    for method in gs gflax; do
        # shellcheck disable=SC2086 # the range is meant to split
        run --convert -q -m "$method" $range -o "$WORK/out" "$WORK/doc.pdf"
        expect_status 1 "range $range, $method"
        expect_lines "$STDERR" "range $range, $method" "rastrelle: $WORK/doc.pdf: $reason"
    done
done

# -- a page too wide for PCX at the resolution asked for -----------------------------------
# 200 inches by 1 inch: 80000 pixels across at 400 dpi; 327 dpi gives 65400.
pdf_from_postscript "$WORK/banner.pdf" <<'PS'
<< /PageSize [14400 72] >> setpagedevice
0.5 setgray 10 10 14380 52 rectfill showpage
PS
for method in gs acrobat; do
    run --convert -q -m "$method" -r 400 -o "$WORK/out" "$WORK/banner.pdf"
    expect_status 1 "banner, $method"
    expect_lines "$STDERR" "banner, $method" \
        "rastrelle: $WORK/banner.pdf: page 1 would be 80000 x 400 pixels at 400 dpi, more than the 65535 a PCX file holds; 327 dpi is the most that fits"
done
run --convert -q -m acrobat -r 327 -o "$WORK/out" "$WORK/banner.pdf"
expect_status 0 "banner at the most that fits"
# XxY: each side at its own resolution. The banner is too wide at 400 across whatever
# the resolution down; a tower of the same size turned upright is too tall at 400 down.
pdf_from_postscript "$WORK/tower.pdf" <<'PS'
<< /PageSize [72 14400] >> setpagedevice
0.5 setgray 10 10 52 14380 rectfill showpage
PS
for method in gs gflax; do
    run --convert -q -m "$method" -r 400x100 -o "$WORK/out" "$WORK/banner.pdf"
    expect_status 1 "banner at 400x100, $method"
    expect_lines "$STDERR" "banner at 400x100, $method" \
        "rastrelle: $WORK/banner.pdf: page 1 would be 80000 x 100 pixels at 400x100 dpi, more than the 65535 a PCX file holds; 327 dpi across is the most that fits"
    run --convert -q -m "$method" -r 100x400 -o "$WORK/out" "$WORK/tower.pdf"
    expect_status 1 "tower at 100x400, $method"
    expect_lines "$STDERR" "tower at 100x400, $method" \
        "rastrelle: $WORK/tower.pdf: page 1 would be 100 x 80000 pixels at 100x400 dpi, more than the 65535 a PCX file holds; 327 dpi down is the most that fits"
done
run --convert -q -m acrobat -r 327x100 -o "$WORK/out" "$WORK/banner.pdf"
expect_status 0 "banner at 327x100"
run --convert -q -m gflax -r 100x327 -o "$WORK/out" "$WORK/tower.pdf"
expect_status 0 "tower at 100x327"

# -- the same file named twice -------------------------------------------------------------
mkdir "$WORK/twice"
ln -s "$WORK/doc.pdf" "$WORK/link.pdf"
cd "$WORK" || exit 1
run --convert -r 20 --first-page -o twice doc.pdf "$WORK/doc.pdf" ./doc.pdf link.pdf
cd - >/dev/null || exit 1
expect_status 0 "named twice"
expect_lines "$STDOUT" "named twice" "$WORK/twice/doc-001.pcx"
expect_grep "1 file converted" "$STDERR" "named twice"
[ "$(ls "$WORK/twice")" = "doc-001.pcx" ] || failed "named twice: wrote $(ls "$WORK/twice")"

# -- a long name: page images are named by number, the PCX name cut to fit -----------------
limit=$(getconf NAME_MAX "$WORK")
long=$(printf 'y%.0s' $(seq 250))
cp "$WORK/doc.pdf" "$WORK/$long.pdf"
mkdir "$WORK/long"
for method in gs bw; do
    rm -f "$WORK/long/"*
    run --convert -q -m "$method" -r 20 --first-page -o "$WORK/long" "$WORK/$long.pdf"
    expect_status 0 "long name, $method"
    kept=$(printf 'y%.0s' $(seq $((limit - 8))))
    expect_lines "$STDOUT" "long name, $method" "$WORK/long/$kept-001.pcx"
    is_pcx "$WORK/long/$kept-001.pcx" || failed "long name, $method: no PCX file"
done
# A name that fits is kept whole.
fits=$(printf 'z%.0s' $(seq $((limit - 8))))
cp "$WORK/doc.pdf" "$WORK/$fits.pdf"
run --convert -q -r 20 --first-page -o "$WORK/long" "$WORK/$fits.pdf"
expect_lines "$STDOUT" "name that fits" "$WORK/long/$fits-001.pcx"

# -- a name that is not valid UTF-8: converted, its PCX files named from its bytes ----------
mkdir "$WORK/latin" "$WORK/raw" "$WORK/plain"
bad=$(printf 'bad\377\376name')
cp "$WORK/doc.pdf" "$WORK/latin/$bad.pdf"
# method | the first PCX file's name after the document's
METHODS=("gs|-001.pcx" "bw|-001.pcx" "acrobat|_Page_0001.pcx" "gflax|1.pcx")
for row in "${METHODS[@]}"; do
    IFS='|' read -r method ending <<<"$row"
    rm -f "$WORK/plain/"*
    run --convert -q -m "$method" -r 20 --first-page -o "$WORK/plain" "$WORK/doc.pdf"
    for input in "$WORK/latin/$bad.pdf" "$WORK/latin"; do
        what="not UTF-8, $method ($input)"
        rm -f "$WORK/raw/"*
        run --convert -q -m "$method" -r 20 --first-page -o "$WORK/raw" "$input"
        expect_status 0 "$what"
        expect_lines "$STDOUT" "$what" "$WORK/raw/$bad$ending"
        cmp -s "$WORK/plain/doc$ending" "$WORK/raw/$bad$ending" ||
            failed "$what: not the PCX file the same document gives under a plain name"
    done
done
# Shared among workers, which take their folder and files on standard input and report in
# events, into an output folder whose name is not valid UTF-8 either; and beside the
# document, in such a folder.
odd=$(printf 'caf\351')
mkdir "$WORK/$odd" "$WORK/out$odd"
cp "$WORK/doc.pdf" "$WORK/$odd/$odd.pdf"
run --convert -q -j 2 -r 20 --first-page -o "$WORK/out$odd" "$WORK/latin/$bad.pdf" "$WORK/$odd/$odd.pdf"
expect_status 0 "not UTF-8, two workers"
expect_same_lines "$STDOUT" "not UTF-8, two workers" "$WORK/out$odd/$bad-001.pcx" "$WORK/out$odd/$odd-001.pcx"
[ -s "$WORK/out$odd/$bad-001.pcx" ] || failed "not UTF-8, two workers: no PCX file"
run --convert -q -r 20 --first-page --dcx "$WORK/$odd/$odd.pdf"
expect_status 0 "not UTF-8, DCX beside the document"
expect_lines "$STDOUT" "not UTF-8, DCX beside the document" "$WORK/$odd/$odd.dcx"
[ -s "$WORK/$odd/$odd.dcx" ] || failed "not UTF-8, DCX beside the document: no file"

finish
