#!/bin/bash
# What the options change in the PCX files, for every method: the resolution (read back
# from the header and the image size), the page range (names and pages stay the
# document's), 1-bit and grey output (headers and pixels), and NUL-separated paths.
source "$(dirname "$0")/cli_common.sh"

METHODS=(gs bw acrobat gflax)

# "WIDTHxHEIGHT DPIxDPI BITS PLANES" from a PCX header.
pcx_header() {
    local h
    read -r -d '' -a h < <(od -An -v -tu1 -N128 "$1")
    [ "${#h[@]}" -eq 128 ] || { echo "no PCX header"; return; }
    echo "$((h[8] + 256 * h[9] - h[4] - 256 * h[5] + 1))x$((h[10] + 256 * h[11] - h[6] - 256 * h[7] + 1))" \
        "$((h[12] + 256 * h[13]))x$((h[14] + 256 * h[15])) ${h[3]} ${h[65]}"
}

# A document whose page n is n inches wide and one inch high, so that a page tells its
# number by its width.
pdf_from_postscript "$WORK/widths.pdf" <<'PS'
1 1 5 { /n exch def << /PageSize [n 72 mul 72] >> setpagedevice
  0 setgray 4 4 20 20 rectfill showpage } for
PS
# One page, two inches by one: dark grey (30%) on the left, light grey (70%) on the right.
pdf_from_postscript "$WORK/greys.pdf" <<'PS'
<< /PageSize [144 72] >> setpagedevice
0.3 setgray 0 0 72 72 rectfill 0.7 setgray 72 0 72 72 rectfill showpage
PS

# PCX names of pages by method: doc-003 (gs, bw), doc_Page_0003 (acrobat), doc3 (gflax).
page_name() { # method, base, page
    case $1 in
    gs | bw) printf '%s-%03d' "$2" "$3" ;;
    acrobat) printf '%s_Page_%04d' "$2" "$3" ;;
    gflax) printf '%s%d' "$2" "$3" ;;
    esac
}

# -- page ranges ------------------------------------------------------------------------
# options | the pages expected
RANGES=(
    "-f 2 -l 3|2 3"
    "--from 4|4 5"
    "--to 2|1 2"
    "-f 3 -l 3|3"
    "-l 9|1 2 3 4 5"
)
n=0
for method in "${METHODS[@]}"; do
    for row in "${RANGES[@]}"; do
        IFS='|' read -r options pages <<<"$row"
        n=$((n + 1))
        out=$WORK/range$n
        mkdir "$out"
        what="$method $options"
        # shellcheck disable=SC2086 # the options are meant to split
        run --convert --quiet -m "$method" -r 72 $options -o "$out" "$WORK/widths.pdf"
        expect_status 0 "$what"
        expected=()
        for page in $pages; do expected+=("$out/$(page_name "$method" widths "$page").pcx"); done
        expect_same_lines "$STDOUT" "$what: PCX files" "${expected[@]}"
        for page in $pages; do
            f=$out/$(page_name "$method" widths "$page").pcx
            size=$(pcx_header "$f" | cut -d' ' -f1)
            [ "$size" = "$((page * 72))x72" ] || failed "$what: page $page is $size"
        done
        [ "$(ls "$out" | wc -l)" -eq "$(wc -w <<<"$pages")" ] || failed "$what: wrote $(ls "$out")"
    done
    # A range after the document's end gives nothing, and says so (not as a renderer's fault).
    run --convert --quiet -m "$method" -f 7 -o "$WORK" "$WORK/widths.pdf"
    expect_status 1 "$method, range after the end"
    expect_lines "$STDOUT" "$method, range after the end: PCX files"
    expect_lines "$STDERR" "$method, range after the end" \
        "rastrelle: $WORK/widths.pdf: pages from 7 on are past the last page, 5"
done

# -- resolution -------------------------------------------------------------------------
for method in "${METHODS[@]}"; do
    for dpi in default 300; do
        out=$WORK/dpi-$method-$dpi
        mkdir "$out"
        if [ "$dpi" = default ]; then
            run --convert --quiet -m "$method" -o "$out" "$WORK/greys.pdf"
            dpi=144
        else
            run --convert --quiet -m "$method" --resolution "$dpi" -o "$out" "$WORK/greys.pdf"
        fi
        expect_status 0 "$method at $dpi dpi"
        f=$(head -n 1 "$STDOUT")
        header=$(pcx_header "$f")
        [ "${header% * *}" = "$((2 * dpi))x$dpi ${dpi}x$dpi" ] ||
            failed "$method at $dpi dpi: header says $header"
    done
done

# -- 1-bit and grey PCX -----------------------------------------------------------------
# mode | kind for pcx_check | what the halves must give (grey_reference halves: the share
# of white pixels, or the mean level, in the left and right halves): ranges "low-high"
MODES=(
    "--mono|mono|0-0 100-100"
    "--dither|mono|20-40 60-80"
    "--gray|gray|70-85 170-185"
)
for method in gs acrobat; do
    for row in "${MODES[@]}"; do
        IFS='|' read -r mode kind ranges <<<"$row"
        out=$WORK/mode-$method$mode
        mkdir "$out"
        what="$method $mode"
        run --convert --quiet -m "$method" "$mode" -r 72 -o "$out" "$WORK/greys.pdf"
        expect_status 0 "$what"
        f=$(head -n 1 "$STDOUT")
        "$PCX_CHECK" "$f" 144 72 "$kind" 1 72 --pixels "$WORK/pixels" ||
            failed "$what: not a $kind PCX file"
        read -r left right < <("$GREY_REFERENCE" halves 144 72 "$WORK/pixels" "$kind")
        read -r l r <<<"$ranges"
        [ "$left" -ge "${l%-*}" ] && [ "$left" -le "${l#*-}" ] || failed "$what: left half gives $left"
        [ "$right" -ge "${r%-*}" ] && [ "$right" -le "${r#*-}" ] || failed "$what: right half gives $right"
    done
done

# -- NUL-separated paths ----------------------------------------------------------------
mkdir "$WORK/nul out"
run --convert --quiet -0 -m gs -r 36 -l 2 -o "$WORK/nul out" "$WORK/widths.pdf"
expect_status 0 "-0"
# Pages done side by side come in any order.
expected=$(printf '%s\0' "$WORK/nul out/widths-001.pcx" "$WORK/nul out/widths-002.pcx" | od -c)
[ "$(sort -z "$STDOUT" | od -c)" = "$expected" ] || failed "-0: standard output is $(od -c <"$STDOUT")"
# and back through xargs -0, the way it is meant to be used
printf '%s\0' "$WORK/widths.pdf" "$WORK/greys.pdf" |
    env -u DISPLAY xargs -0 "$RASTRELLE" --convert --quiet -r 36 -o "$WORK/nul out" >"$STDOUT" 2>"$STDERR"
[ "$(wc -l <"$STDOUT")" -eq 6 ] || failed "xargs -0: $(cat "$STDOUT" "$STDERR")"

# -- the renderers' own output ----------------------------------------------------------
echo "no PDF at all" >"$WORK/junk.pdf"
run --convert --quiet "$WORK/junk.pdf"
expect_lines "$STDERR" "without -v" "rastrelle: $WORK/junk.pdf: not a PDF or damaged"
run --convert --quiet --verbose "$WORK/junk.pdf"
expect_grep "pdf2tiff.sh: Ghostscript failed" "$STDERR" "-v"
expect_grep "rastrelle: $WORK/junk.pdf: not a PDF or damaged" "$STDERR" "-v"

# -- progress on a terminal: one line rewritten in place --------------------------------
if command -v script >/dev/null; then
    mkdir "$WORK/tty"
    env -u DISPLAY script -qec "'$RASTRELLE' --convert -o '$WORK/tty' '$WORK/widths.pdf' >/dev/null" \
        /dev/null >"$WORK/tty.txt" 2>&1
    tr '\r' '\n' <"$WORK/tty.txt" >"$WORK/tty-lines.txt"
    # (the line is rewritten at most ten times a second, so not every page shows)
    grep -qE '^\[1/1\] widths\.pdf  page [1-5]/5' "$WORK/tty-lines.txt" ||
        failed "terminal progress: $(cat -v "$WORK/tty.txt")"
    expect_grep "1 of 1 files done" "$WORK/tty-lines.txt" "terminal progress"
    expect_grep "rastrelle: 1 file converted (5 pages) in" "$WORK/tty-lines.txt" "terminal summary"
    expect_no_grep "widths.pdf: 5 pages" "$WORK/tty-lines.txt" "terminal progress"
fi

finish
