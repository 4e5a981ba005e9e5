#!/bin/bash
# Every renderer converts a two-page PDF with no display at all.
source "$(dirname "$0")/common.sh"

make_pdf "$WORK/doc.pdf" 2

# what | options | the PCX files expected (each method names its pages its own way)
CASES=(
    "gs|--method gs|doc-001 doc-002"
    "gs, default method|--quiet|doc-001 doc-002"
    "bw|--method bw|doc-001 doc-002"
    "acrobat|--method acrobat|doc_Page_0001 doc_Page_0002"
    "gflax|--method gflax --pages 2 --resolution 72|doc1 doc2"
    "gflax, every page by default|--method gflax|doc1 doc2"
    "gs, first page only|--method gs --first-page|doc-001"
    "bw, first page only|-m bw --first-page|doc-001"
    "acrobat, first page only|-m acrobat --first-page|doc_Page_0001"
    "gflax, first page only|-m gflax --first-page|doc1"
)
n=0
for row in "${CASES[@]}"; do
    IFS='|' read -r what options names <<<"$row"
    n=$((n + 1))
    out=$WORK/out$n
    mkdir "$out"
    # shellcheck disable=SC2086 # the options are meant to split
    run --convert $options --out "$out" "$WORK/doc.pdf"
    expect_status 0 "$what"
    expected=()
    for name in $names; do expected+=("$out/$name.pcx"); done
    expect_lines "$STDOUT" "$what: PCX files" "${expected[@]}"
    for f in "${expected[@]}"; do
        is_pcx "$f" || failed "$what: $f is no PCX file"
    done
    [ "$(find "$out" -mindepth 1 | wc -l)" -eq "${#expected[@]}" ] || failed "$what: other files left: $(ls "$out")"
done

finish
