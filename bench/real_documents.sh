# Real documents for the benchmarks, built from the documentation Debian installs.
# Sourced by the benchmark scripts; needs gs and ImageMagick's convert.

# real_graphics_document OUT WORK: the libtasn1 manual (libtasn1-doc, 36 pages of text,
# tables and code) followed by four pages of charts and diagrams shipped with the nodejs
# and valgrind documentation: 40 pages. Returns 1 (writing nothing) when those are missing.
real_graphics_document() {
    local out=$1 work=$2 manual=/usr/share/doc/libtasn1-doc/libtasn1.pdf f n=0
    local -a figures=(/usr/share/doc/nodejs/contributing/doc_img/compare-boxplot.png
        /usr/share/doc/nodejs/contributing/doc_img/scatter-plot.png
        /usr/share/doc/valgrind/html/images/kcachegrind_xtree.png
        /usr/share/doc/valgrind/html/images/dh-tree.png)
    [ -f "$manual" ] || return 1
    for f in "${figures[@]}"; do [ -f "$f" ] || return 1; done
    for f in "${figures[@]}"; do
        n=$((n + 1))
        # ImageMagick may not write PDF (Debian's policy): a JPEG, placed on a page by
        # Ghostscript's own viewjpeg.ps.
        convert "$f" -background white -flatten -resize 1000x1400 -gravity center \
            -extent 1240x1754 -quality 92 "$work/figure$n.jpg" || return 1
        gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$work/figure$n.pdf" \
            --permit-file-read="$work/figure$n.jpg" viewjpeg.ps \
            -c "($work/figure$n.jpg) viewJPEG" >/dev/null 2>&1 || return 1
    done
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$out" "$manual" \
        "$work"/figure[1-4].pdf >/dev/null 2>&1
}

# real_text_document OUT WORK: the first 200 pages of the Valgrind manual (valgrind, text
# and code listings). Returns 1 (writing nothing) when it is missing.
real_text_document() {
    local out=$1 work=$2 manual=/usr/share/doc/valgrind/valgrind_manual.pdf.gz
    [ -f "$manual" ] || return 1
    zcat "$manual" >"$work/valgrind_manual.pdf" || return 1
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -dFirstPage=1 -dLastPage=200 \
        -sOutputFile="$out" "$work/valgrind_manual.pdf" >/dev/null 2>&1
}

# page_count PDF
page_count() {
    gs -q -dNODISPLAY -dNOSAFER -c "($1) (r) file runpdfbegin pdfpagecount = quit" 2>/dev/null |
        tail -n 1
}
