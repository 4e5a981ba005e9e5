#!/bin/bash
# The user's own files are never touched: JPEGs named like any method's page images, a
# JPEG that appears in the output folder during a run, and PCX files an earlier document
# of the same run wrote. A page whose PCX file cannot be written makes the run fail.
source "$(dirname "$0")/cli_common.sh"

mkdir -p "$WORK/src"
make_pdf "$WORK/src/scan.pdf" 2
USERS_JPEGS="scan-001.jpg scan-002.jpg scan.jpg scan1.jpg scan2.jpg scan_Page_0001.jpg"

fingerprint() { (cd "$1" && md5sum $USERS_JPEGS); }

# -- a JPEG of the user's named like each method's page image -------------------------------
for method in gs bw acrobat gflax; do
    dir=$WORK/beside-$method
    mkdir -p "$dir"
    cp "$WORK/src/scan.pdf" "$dir/"
    for name in $USERS_JPEGS; do printf 'mine %s' "$name" >"$dir/$name"; done
    before=$(fingerprint "$dir")
    run --convert --method "$method" --beside "$dir/scan.pdf"
    expect_status 0 "$method beside the user's JPEGs"
    [ "$(fingerprint "$dir")" = "$before" ] || failed "$method: a JPEG of the user's was changed"
    [ "$(ls "$dir"/*.jpg | wc -l)" -eq 6 ] || failed "$method: JPEGs now: $(ls "$dir")"
    [ -s "$STDOUT" ] || failed "$method: nothing was written"
    while IFS= read -r pcx; do
        is_pcx "$pcx" || failed "$method: $pcx is no PCX file"
    done <"$STDOUT"
done

# -- a JPEG copied into the output folder while a long document converts --------------------
pdf_from_postscript "$WORK/long.pdf" <<'PS'
<< /PageSize [595 842] >> setpagedevice
/Times-Roman findfont 11 scalefont setfont
1 1 60 { pop 0 1 50 { 14 mul 60 exch moveto (Line after line of text to render) show } for showpage } for
PS
out=$WORK/midrun
mkdir -p "$out"
env -u DISPLAY "$RASTRELLE" --convert --quiet --out "$out" "$WORK/long.pdf" >"$STDOUT" 2>"$STDERR" &
program=$!
for _ in $(seq 400); do
    [ "$(ls "$out" | wc -l)" -ge 2 ] && break
    sleep 0.02
done
printf 'holiday' >"$out/long-059.jpg"
printf 'photo' >"$out/photo.jpg"
wait "$program"
STATUS=$?
expect_status 0 "a JPEG copied in mid-run"
[ "$(cat "$out/long-059.jpg")" = holiday ] || failed "mid-run: the copied JPEG was changed"
[ "$(cat "$out/photo.jpg")" = photo ] || failed "mid-run: the copied JPEG was changed"
expect_no_grep ".jpg" "$STDOUT" "mid-run"
[ "$(grep -c . "$STDOUT")" -eq 60 ] || failed "mid-run: $(grep -c . "$STDOUT") files listed"

# -- two documents whose pages would have the same names ------------------------------------
make_pdf "$WORK/src/report.v1.pdf" 2
make_pdf "$WORK/src/report.v2.pdf" 3
out=$WORK/same
mkdir -p "$out"
run --convert --quiet --out "$out" "$WORK/src/report.v1.pdf" "$WORK/src/report.v2.pdf"
expect_status 0 "same names"
expect_same_lines "$STDOUT" "same names: PCX files" "$out/report-001.pcx" "$out/report-002.pcx" \
    "$out/report.v2-001.pcx" "$out/report.v2-002.pcx" "$out/report.v2-003.pcx"
# Named after the page that met a taken name first: pages done side by side come in any
# order.
grep -qE "report-00[12].pcx was already written by this run; writing report.v2-00[12].pcx" \
    "$STDERR" || failed "same names: no line about the new names: $(cat "$STDERR")"

# -- a page whose PCX file cannot be written --------------------------------------------------
out=$WORK/blocked
mkdir -p "$out/scan-002.pcx" # a folder where the second page's file belongs
run --convert --quiet --out "$out" "$WORK/src/scan.pdf"
expect_status 1 "unwritable page"
expect_lines "$STDOUT" "unwritable page: PCX files" "$out/scan-001.pcx"
expect_grep "rastrelle: $WORK/src/scan.pdf: " "$STDERR" "unwritable page"
[ -d "$out/scan-002.pcx" ] || failed "unwritable page: the folder in the way was removed"

# -- a document whose name is as long as names go ---------------------------------------------
long=$(printf 'n%.0s' $(seq 240))
mkdir -p "$WORK/longname"
cp "$WORK/src/scan.pdf" "$WORK/longname/$long.pdf"
run --convert --quiet --beside "$WORK/longname/$long.pdf"
expect_status 0 "a 240-character name"
expect_same_lines "$STDOUT" "a 240-character name: PCX files" "$WORK/longname/$long-001.pcx" \
    "$WORK/longname/$long-002.pcx"

finish
