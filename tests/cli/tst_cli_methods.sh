#!/bin/bash
# Every renderer converts a two-page PDF with no display at all.
source "$(dirname "$0")/cli_common.sh"

make_pdf "$WORK/doc.pdf" 2

# what | options | the PCX files expected, page by page (each method names its pages its
# own way) | what they must equal (see expect_page), and the resolution (XxY: X across, Y
# down, both in the PCX header)
CASES=(
    "gs|--method gs|doc-001 doc-002|colour 144"
    "gs, default method|--quiet|doc-001 doc-002|colour 144"
    "bw|--method bw|doc-001 doc-002|bw 144"
    "acrobat|--method acrobat|doc_Page_0001 doc_Page_0002|poppler 144"
    "gflax|--method gflax --pages 2 --resolution 72|doc1 doc2|poppler 72"
    "gflax, every page by default|--method gflax|doc1 doc2|poppler 144"
    "gs, first page only|--method gs --first-page|doc-001|colour 144"
    "bw, first page only|-m bw --first-page|doc-001|bw 144"
    "acrobat, first page only|-m acrobat --first-page|doc_Page_0001|poppler 144"
    "gflax, first page only|-m gflax --first-page|doc1|poppler 144"
    "acrobat at 204x196|-m acrobat -r 204x196 -j 1|doc_Page_0001 doc_Page_0002|poppler 204x196"
    "acrobat at 204x196, two renderers|-m acrobat -r 204x196 -j 2|doc_Page_0001 doc_Page_0002|poppler 204x196"
    "gflax at 204x196|-m gflax -r 204x196 -j 1|doc1 doc2|poppler 204x196"
    "gflax at 204x196, two renderers|-m gflax -r 204x196 -j 2|doc1 doc2|poppler 204x196"
)
n=0
for row in "${CASES[@]}"; do
    IFS='|' read -r what options names look <<<"$row"
    read -r kind dpi <<<"$look"
    n=$((n + 1))
    out=$WORK/out$n
    mkdir "$out"
    # shellcheck disable=SC2086 # the options are meant to split
    run --convert $options --out "$out" "$WORK/doc.pdf"
    expect_status 0 "$what"
    expected=()
    for name in $names; do expected+=("$out/$name.pcx"); done
    expect_same_lines "$STDOUT" "$what: PCX files" "${expected[@]}"
    page=0
    for f in "${expected[@]}"; do
        page=$((page + 1))
        expect_page "$what, page $page" "$f" "$WORK/doc.pdf" "$page" "$dpi" "$kind"
    done
    [ "$(find "$out" -mindepth 1 | wc -l)" -eq "${#expected[@]}" ] || failed "$what: other files left: $(ls "$out")"
done

# --gray, --mono and --dither: every pixel from the exact page by the converter's rule,
# against a reference computed from Ghostscript's own PCX rendering of the page: its luma
# (0.299 R + 0.587 G + 0.114 B, rounded), cut at 128 or dithered; each page's references
# are made once, for the three modes.
ref=$WORK/ref-pages/doc.pdf-144-colour # made by expect_page above
for page in 1 2; do
    size=$(cat "$ref/$page.size")
    "$GREY_REFERENCE" grey "${size%x*}" "${size#*x}" "$ref/$page.raw" "$WORK/expected-$page.gray"
    for mode in mono dither; do
        "$GREY_REFERENCE" "$mode" "${size%x*}" "${size#*x}" "$WORK/expected-$page.gray" \
            "$WORK/expected-$page.$mode"
    done
done
for mode in gray mono dither; do
    out=$WORK/mode-$mode
    mkdir "$out"
    run --convert --method gs "--$mode" --out "$out" "$WORK/doc.pdf"
    expect_status 0 "--$mode"
    kind=mono
    [ "$mode" = gray ] && kind=gray
    for page in 1 2; do
        size=$(cat "$ref/$page.size")
        "$PCX_CHECK" "$out/doc-00$page.pcx" "${size%x*}" "${size#*x}" "$kind" 1 144 \
            --pixels "$WORK/got.raw" && cmp -s "$WORK/expected-$page.$mode" "$WORK/got.raw" ||
            failed "--$mode, page $page: not the reference"
    done
done

finish
