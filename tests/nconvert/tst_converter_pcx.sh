#!/bin/bash
# PCX input, recognised by its content whatever its name: 24-bit colour (Ghostscript's
# colour pages), 8 bits with a grey or colour palette, black and white. Every kind and mode
# gives exactly the pixels the same image gives as PNM input; 24-bit pages already coded
# as the converter codes them keep their coded lines, and any other coding is decoded and
# coded again, with the same pixels. Damaged and unsupported files fail with a reason.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

# The images and the page the inputs are made from (made once for every run: the fixture
# store).
make_sources() {
    convert -seed 3 -size 123x45 plasma: -depth 8 "$WORK/colour.ppm" &&
        convert -size 201x64 gradient:black-white -depth 8 "$WORK/grey.pgm" &&
        convert -seed 6 -size 13x5 plasma: -threshold 50% "$WORK/bw.pbm" &&
        convert -size 130x20 xc:gray50 -depth 8 "$WORK/flat.ppm" && # equal planes: runs cross them
        gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -o "$WORK/page.pdf" -c \
            "0.2 0.4 0.8 setrgbcolor 20 20 150 80 rectfill 0 setgray /Helvetica findfont 30 scalefont setfont 30 150 moveto (Page) show showpage" \
            >/dev/null 2>&1
}
made_once "PCX input sources" "$WORK"/{colour.ppm,grey.pgm,bw.pbm,flat.ppm,page.pdf} -- make_sources ||
    failed "cannot make the images and the PDF page"

# name | the PCX input | the same pixels as PNM | its kind as pcx_check says it
# (@W@ is replaced; each PCX is made by the command in the last column)
CASES=(
    "Ghostscript 24-bit, odd width|gs24.pcx|gs24.ppm|rgb|gs -q -dSAFER -dBATCH -dNOPAUSE -r73 -sDEVICE=pcx24b -o @W@/gs24.pcx @W@/page.pdf && gs -q -dSAFER -dBATCH -dNOPAUSE -r73 -sDEVICE=ppmraw -o @W@/gs24.ppm @W@/page.pdf"
    "Ghostscript grey|gsgrey.pcx|gsgrey.pgm|gray|gs -q -dSAFER -dBATCH -dNOPAUSE -r50 -sDEVICE=pcxgray -o @W@/gsgrey.pcx @W@/page.pdf && gs -q -dSAFER -dBATCH -dNOPAUSE -r50 -sDEVICE=pgmraw -o @W@/gsgrey.pgm @W@/page.pdf"
    "Ghostscript black and white|gsmono.pcx|gsmono.pbm|gray|gs -q -dSAFER -dBATCH -dNOPAUSE -r50 -sDEVICE=pcxmono -o @W@/gsmono.pcx @W@/page.pdf && gs -q -dSAFER -dBATCH -dNOPAUSE -r50 -sDEVICE=pbmraw -o @W@/gsmono.pbm @W@/page.pdf"
    "our 24-bit, uncoded|c0.pcx|colour.ppm|rgb|$NCONVERT -c 0 -o @W@/c0.pcx @W@/colour.ppm"
    "our grey|grey8.pcx|grey.pgm|gray|$NCONVERT -c 1 -o @W@/grey8.pcx @W@/grey.pgm"
    "our black and white|bw1.pcx|bw.pbm|gray|$NCONVERT -c 1 -o @W@/bw1.pcx @W@/bw.pbm"
    "256-colour palette|p256.pcx|p256.ppm|rgb|$NCONVERT -c 1 -colors 256 -o @W@/p256.pcx @W@/colour.ppm && convert @W@/p256.pcx -depth 8 @W@/p256.ppm"
    "runs across plane lines|crossing.pcx|flat.ppm|rgb|$PY $HERE/pcx_recode.py cross @W@/flat.ppm @W@/crossing.pcx"
    "padding not zero|padded.pcx|colour.ppm|rgb|$PY $HERE/pcx_recode.py pad @W@/colour.ppm @W@/padded.pcx"
)
# Makes a case's input and the same pixels as PNM; their size into PNM.size.
make_case() { # command, pnm
    eval "$1" >/dev/null 2>&1 && identify -format '%w %h' "$2" >"$2.size"
}
for row in "${CASES[@]}"; do
    IFS='|' read -r name pcx pnm kind make <<<"$row"
    make=${make//@W@/$WORK}
    files=("$WORK/$pcx" "$WORK/$pnm" "$WORK/$pnm.size")
    if [[ $make == *"$NCONVERT"* ]]; then # made by the converter under test: each time
        make_case "$make" "$WORK/$pnm"
    else
        made_once "PCX input $row" "${files[@]}" -- make_case "$make" "$WORK/$pnm"
    fi || { failed "$name: cannot make the input"; continue; }
    read -r width height <"$WORK/$pnm.size"
    # Every output keeps the resolution the PCX input holds (-dpi is for inputs without one).
    read -r dpi_x dpi_y < <(od -An -tu2 -j12 -N4 "$WORK/$pcx")
    for mode in "" -gray -mono -dither -colors\ 16; do
        for c in 0 1; do
            what="$name, ${mode:-as it is}, -c $c"
            # shellcheck disable=SC2086  # the mode is meant to split
            "$NCONVERT" $mode -c "$c" -dpi 72 -o "$WORK/from_pcx.pcx" "$WORK/$pcx" ||
                { failed "$what: exit status $?"; continue; }
            # shellcheck disable=SC2086
            "$NCONVERT" $mode -c "$c" -dpi 72 -o "$WORK/from_pnm.pcx" "$WORK/$pnm" ||
                { failed "$what: exit status $? for the PNM"; continue; }
            case $mode in
            -gray) as=gray ;;
            -mono | -dither) as=mono ;;
            -colors*) as=p16 ;;
            *) as=$kind ;;
            esac
            "$PCX_CHECK" "$WORK/from_pcx.pcx" "$width" "$height" "$as" "$c" "${dpi_x}x$dpi_y" \
                --pixels "$WORK/pcx.raw" || { failed "$what: structure"; continue; }
            "$PCX_CHECK" "$WORK/from_pnm.pcx" "$width" "$height" "$as" "$c" 72 \
                --pixels "$WORK/pnm.raw" || { failed "$what: structure of the PNM's"; continue; }
            cmp -s "$WORK/pcx.raw" "$WORK/pnm.raw" || failed "$what: pixels differ from the PNM's"
        done
    done
done

# A 24-bit page coded as the converter codes keeps its coded lines byte for byte; the
# header is the converter's own, with the page's resolution.
"$NCONVERT" -c 1 -o "$WORK/kept.pcx" "$WORK/gs24.pcx" || failed "kept lines: exit status $?"
cmp -s <(tail -c +129 "$WORK/gs24.pcx") <(tail -c +129 "$WORK/kept.pcx") ||
    failed "kept lines: the coded lines changed"
read -r width height <"$WORK/gs24.ppm.size" # the page's, as the PCX input's
"$PCX_CHECK" "$WORK/kept.pcx" "$width" "$height" rgb 1 73 || failed "kept lines: structure"

# Damaged and unsupported PCX files: one line each, no output left.
head -c 100 "$WORK/gs24.pcx" >"$WORK/short_header.pcx"
head -c 3000 "$WORK/gs24.pcx" >"$WORK/cut.pcx"
head -c -769 "$WORK/grey8.pcx" >"$WORK/cut_grey.pcx"
"$NCONVERT" -c 1 -colors 16 -o "$WORK/p16.pcx" "$WORK/colour.ppm"
"$PY" "$HERE/pcx_recode.py" empty "$WORK/colour.ppm" "$WORK/empty.pcx"
# name | input | text the message must hold
ERRORS=(
    "header cut short|short_header.pcx|damaged PCX header"
    "image data cut short|cut.pcx|truncated PCX image"
    "grey without its palette|cut_grey.pcx|no 256-colour palette at the end"
    "16 colours in 4 planes|p16.pcx|unsupported PCX kind (4 planes of 1 bits"
    "no pixels|empty.pcx|empty PCX image"
)
for row in "${ERRORS[@]}"; do
    IFS='|' read -r name input expect <<<"$row"
    for mode in "" -gray; do
        rm -f "$WORK/out.pcx"
        # shellcheck disable=SC2086
        if "$NCONVERT" $mode -c 1 -o "$WORK/out.pcx" "$WORK/$input" 2>"$WORK/err"; then
            failed "$name $mode: exit status 0"
        fi
        grep -qF "$expect" "$WORK/err" || failed "$name $mode: message $(cat "$WORK/err")"
        [ "$(wc -l <"$WORK/err")" = 1 ] || failed "$name $mode: not one line: $(cat "$WORK/err")"
        [ -z "$(leftovers "$WORK/out.pcx")" ] || failed "$name $mode: left $(leftovers "$WORK/out.pcx")"
    done
done

finish
