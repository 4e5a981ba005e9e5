#!/bin/sh
# Rastrelle page renderer, colour.
#
# Rastrelle starts this script without arguments in a working folder that
# holds the document to convert as current.pdf.  Every page is rendered to
# a 24-bit binary PPM file beside it: current00001.ppm, current00002.ppm, ...
# (five digits, so that listing the folder by name gives the page order; above
# 300 dpi, 24-bit PCX files: current00001.pcx, ...).  The
# pages are lossless: every pixel reaches the PCX file as Ghostscript drew it.
# (Rastrelle also takes PCX and JPEG pages, current00001.pcx or .jpg ..., from
# a script of your own.)
#
# current.pdf is deleted when the script ends, whatever the outcome, and
# only after the last page file is complete: Rastrelle waits for it to
# disappear before it reads the pages.
#
# Exit status 0: Ghostscript went through the document.  127: Ghostscript is missing.
# Anything else: nothing could be rendered (a damaged, encrypted or non-PDF
# file, ...).  On failure the reason is printed on stderr and no page file
# is left behind.

# --- settings you may change ------------------------------------------------

# Resolution in dots per inch, or XxY (RASTRELLE_RESOLUTION overrides it).  144 dpi, twice the 72 points per inch of a
# PDF page, gives a sharp page at screen size (an A4 page becomes 1190 x 1684
# pixels) while the files stay modest and a page renders in a few hundredths
# of a second.
RESOLUTION=${RASTRELLE_RESOLUTION:-144}

# The Ghostscript program.
GS=gs

# The part of the page rendered (RASTRELLE_BOX): crop (what viewers show), media, trim,
# bleed or art.  Rastrelle has already looked at each page: a box the page lacks is
# named as the box it falls back to.
BOX=${RASTRELLE_BOX:-crop}

# Tried and left out: -dNumRenderingThreads=2, -dBufferSpace and -dMaxBitmap.
# A page at this resolution fits in memory whole, so Ghostscript does not
# band it and extra threads have nothing to share; forcing banding to use
# them made rendering slower, not faster.

# --- no changes needed below ---------------------------------------------------

me=pdf2tiff.sh

finish() {
    status=$?
    # One rm, which removes its files in the order given: current.pdf last of all,
    # the signal that this run is over.
    if [ "$status" -ne 0 ]; then
        rm -f current[0-9]*.pcx current[0-9]*.ppm current[0-9]*.jpg gs-pages.log current.pdf
    else
        rm -f gs-pages.log current.pdf
    fi
    exit "$status"
}
trap finish EXIT
# Asked to stop (Rastrelle ends, or has what it needs): Ghostscript stops too.
gs_pid=
stop() {
    if [ -n "$gs_pid" ]; then kill "$gs_pid" 2>/dev/null; fi
    exit "$1"
}
trap 'stop 129' HUP
trap 'stop 130' INT
trap 'stop 143' TERM

if ! command -v "$GS" >/dev/null 2>&1; then
    echo "$me: Ghostscript ('$GS') was not found. Please install Ghostscript and make sure '$GS' can be found on the PATH." >&2
    exit 127
fi

if [ ! -f current.pdf ]; then
    echo "$me: there is no current.pdf in $(pwd)" >&2
    exit 2
fi

# Optional pages, from Rastrelle: RASTRELLE_FIRST_PAGE and RASTRELLE_LAST_PAGE, or the
# list RASTRELLE_PAGE_LIST (page numbers in rising order, separated by commas), which then
# counts alone.  Rastrelle gives page lists only to a script that names that variable;
# any other gets the first and last page.
range=
for setting in "FirstPage:$RASTRELLE_FIRST_PAGE" "LastPage:$RASTRELLE_LAST_PAGE"; do
    value=${setting#*:}
    case $value in
    '') ;;
    *[!0-9]*)
        echo "$me: ignoring the page number '$value'" >&2 ;;
    *) range="$range -d${setting%%:*}=$value" ;;
    esac
done
case $RASTRELLE_PAGE_LIST in
'') ;;
*[!0-9,]* | ,* | *, | *,,*)
    echo "$me: ignoring the page list '$RASTRELLE_PAGE_LIST'" >&2 ;;
*) range="-sPageList=$RASTRELLE_PAGE_LIST" ;;
esac
# One number, or XxY for different horizontal and vertical resolutions (fax: 204x196).
case $RESOLUTION in
''|x*|*x|*x*x*|*[!0-9.x]*)
    echo "$me: the resolution '$RESOLUTION' is not a number (or XxY)" >&2
    exit 2 ;;
esac

# The page box, an exact size in dots (RASTRELLE_SIZE, WxH: the page rendered at
# RESOLUTION onto exactly that many dots), annotations left out, and the password (a
# PostScript file that sets /PDFPassword, readable only by you; never on the command line).
case $BOX in
media) box= ;;
crop) box=-dUseCropBox ;;
trim) box=-dUseTrimBox ;;
bleed) box=-dUseBleedBox ;;
art) box=-dUseArtBox ;;
*) echo "$me: the page box '$BOX' is not crop, media, trim, bleed or art" >&2
   exit 2 ;;
esac
size=
case $RASTRELLE_SIZE in
'') ;;
*[!0-9x]* | x* | *x | *x*x*)
    echo "$me: the size '$RASTRELLE_SIZE' is not WxH" >&2
    exit 2 ;;
*) size="-dFIXEDMEDIA -g$RASTRELLE_SIZE" ;;
esac
# As a viewer shows the page: annotations whether they print or not.
annotations=-dPrinted=false
[ "$RASTRELLE_ANNOTATIONS" = no ] && annotations="$annotations -dShowAnnots=false"
password=${RASTRELLE_PASSWORD_FILE:-}

# Pages left over from an earlier run would be taken for pages of this one.
# (Looked for first: a folder without any, the usual case, starts no rm.)
for page in current[0-9]*.pcx current[0-9]*.ppm current[0-9]*.jpg; do
    if [ -e "$page" ]; then
        rm -f current[0-9]*.pcx current[0-9]*.ppm current[0-9]*.jpg
        break
    fi
done

# Raw PPM costs least, all told: Ghostscript writes it a row at a time, while
# its own PCX device (pcx24b, the same pixels) codes the runs a byte at a time
# and took 1.7 times as long on 100 pages of a manual at 144 dpi; the converter
# codes a raw page in less than that difference. The raw pages are larger
# (6 MB an A4 page), but each lives only until it is converted. Above 300 dpi
# they grow large (an A4 page at 600 dpi: 104 MB, at 1200 dpi: 418 MB) for a
# working folder that may be a small memory file system (/run/user), so the
# coded pages are written there. PNG takes four times the CPU time; JPEG is lossy.
device=ppmraw
ending=ppm
for dpi in "${RESOLUTION%%x*}" "${RESOLUTION#*x}"; do
    whole=${dpi%%.*}
    if [ "${#whole}" -gt 3 ] || [ "${whole:-0}" -gt 300 ]; then
        device=pcx24b
        ending=pcx
    fi
done
"$GS" -dSAFER -dBATCH -dNOPAUSE "-sDEVICE=$device" \
    $range "-r$RESOLUTION" $box $size $annotations \
    "-sOutputFile=current%05d.$ending" ${password:+"$password"} current.pdf >gs-pages.log &
gs_pid=$!
wait "$gs_pid"
gs_status=$?
gs_pid=

if [ "$gs_status" -ne 0 ]; then
    echo "$me: Ghostscript failed with exit status $gs_status" >&2
    exit 1
fi

# Ghostscript reports success for many documents it cannot read (encrypted,
# truncated, not a PDF at all): it simply writes no page.  Rastrelle takes
# each page away as soon as it is complete, so the pages Ghostscript says it
# did ("Page 1", ... on its standard output) are what counts.
rendered=
while IFS= read -r line; do
    case $line in
    'Page '[0-9]*) rendered=yes; break ;;
    esac
done <gs-pages.log
if [ -z "$rendered" ]; then
    echo "$me: no page could be rendered; the file may be damaged, password protected or not a PDF" >&2
    exit 1
fi

exit 0
