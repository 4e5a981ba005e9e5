#!/bin/bash
# Every core for every run: the default run (every core) side by side with one Ghostscript
# process writing PCX itself, with the best a user does by hand (two Ghostscripts started
# at once on the two halves of the document), with --jobs 1, and for many small numbered
# documents with two Ghostscripts at once (xargs -P 2). The commands of each case run
# interleaved, round after round, so that a busy machine slows them alike; the median of
# RUNS rounds counts, for the wall time and for the CPU time (user and system, the command
# and everything it started). Builds nothing.
#
#   bench/cores.sh [BIN_FOLDER]     (default build/bin; RUNS=5 DOCS=200 to change;
#                                    BEFORE=OTHER_BIN_FOLDER adds that build's run, one
#                                    renderer, for "--jobs 1 no slower than before";
#                                    WORK_TEMP=/dev/shm puts the working folders there)
#
# Prints each command's medians, their ratios against the case's first command (one
# Ghostscript) and, where the case has one, against two Ghostscripts on halves, and the load
# average. A run that fails or writes the wrong number of files fails the benchmark.
set -u
BIN=$(cd "${1:-build/bin}" && pwd) || exit 2
RASTRELLE=$BIN/rastrelle
RUNS=${RUNS:-5}
DOCS=${DOCS:-200}
[ -x "$RASTRELLE" ] || { echo "no program at $RASTRELLE" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs GNU time (apt-get install time)" >&2; exit 2; }

. "$(dirname "$0")/work_folders.sh"

# A4 pages with a heading, lines of text and filled shapes in grey and colour.
make_graphics() { # path, pages
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$1" - <<PS >/dev/null
<< /PageSize [595 842] >> setpagedevice
/Helvetica-Bold findfont 28 scalefont /big exch def
/Times-Roman findfont 11 scalefont /body exch def
1 1 $2 { /n exch def
  big setfont 60 770 moveto (Report page ) show n 3 string cvs show
  body setfont
  0 1 40 { /i exch def 60 740 i 14 mul sub moveto
    (The quick brown fox jumps over the lazy dog, line ) show i 3 string cvs show } for
  0.2 0.4 0.8 setrgbcolor 60 80 200 120 rectfill
  0.9 0.3 0.1 setrgbcolor newpath 420 140 70 0 360 arc fill
  0 0.6 0.3 setrgbcolor 0 1 20 { /k exch def newpath 300 k 8 mul add 300 moveto
    k 12 mul 400 lineto 3 setlinewidth stroke } for
  showpage } for
PS
}
# A4 pages of plain text, like a manual.
make_text() { # path, pages
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$1" - <<PS >/dev/null
<< /PageSize [595 842] >> setpagedevice
/Times-Roman findfont 10 scalefont setfont
1 1 $2 { pop 0 1 60 { 12 mul 60 exch moveto
  (Every page of the manual holds sixty lines of plain running text like this one.) show } for
  showpage } for
PS
}

. "$(dirname "$0")/real_documents.sh"
# Real documents when the system has them (see real_documents.sh), else made ones.
GRAPHICS=$WORK/graphics.pdf
GRAPHICS_TITLE="libtasn1 manual and 4 pages of figures"
if ! real_graphics_document "$GRAPHICS" "$WORK"; then
    make_graphics "$GRAPHICS" 40
    GRAPHICS_TITLE="40 A4 pages with graphics (made)"
fi
TEXT=$WORK/text.pdf
real_text_document "$TEXT" "$WORK" || make_text "$TEXT" 196
mkdir -p "$WORK/many"
for ((i = 1; i <= DOCS; i++)); do make_graphics "$WORK/many/doc$i.pdf" 1; done

BROKEN=0
median() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# One case: names and commands (@OUT@ for a fresh output folder), run interleaved RUNS
# times; prints the medians of wall and CPU time and their ratios against the first
# command and against the one named "two Ghostscripts on halves", when there is one.
case_of() { # title, expected files, then name|command pairs
    local title=$1 expected=$2
    shift 2
    local -a names=() commands=()
    local pair
    for pair in "$@"; do
        names+=("${pair%%|*}")
        commands+=("${pair#*|}")
    done
    local -A walls=() cpus=()
    local r i out count
    for ((r = 1; r <= RUNS; r++)); do
        for i in "${!commands[@]}"; do
            out=$WORK/out
            rm -rf "$out" && mkdir -p "$out"
            if ! (cd "$WORK" && OUT=$out /usr/bin/time -f '%e %U %S' -o "$WORK/time" \
                bash -c "${commands[$i]}") >/dev/null 2>"$WORK/err"; then
                echo "FAILED: ${names[$i]}: $(head -c 300 "$WORK/err")" >&2
                BROKEN=1
            fi
            read -r wall user system <"$WORK/time"
            walls[$i]+="$wall "
            cpus[$i]+="$(echo "$user + $system" | bc -l) "
            count=$(find "$out" -iname '*.pcx' | wc -l)
            if [ "$count" -ne "$expected" ]; then
                echo "FAILED: ${names[$i]} wrote $count PCX files, expected $expected" >&2
                BROKEN=1
            fi
        done
    done
    echo "$title (median of $RUNS, load average $(cut -d' ' -f1-3 /proc/loadavg))"
    local pair_index=""
    for i in "${!names[@]}"; do
        [ "${names[$i]}" = "two Ghostscripts on halves" ] && pair_index=$i
    done
    local wall1 cpu1 wallp cpup
    wall1=$(echo "${walls[0]}" | median)
    cpu1=$(echo "${cpus[0]}" | median)
    if [ -n "$pair_index" ]; then
        wallp=$(echo "${walls[$pair_index]}" | median)
        cpup=$(echo "${cpus[$pair_index]}" | median)
        printf '  %-40s %8s %7s %7s %8s %7s %7s\n' "" wall "/one" "/pair" CPU "/one" "/pair"
    else
        printf '  %-40s %8s %7s %8s %7s\n' "" wall "/first" CPU "/first"
    fi
    for i in "${!commands[@]}"; do
        local wall cpu
        wall=$(echo "${walls[$i]}" | median)
        cpu=$(echo "${cpus[$i]}" | median)
        if [ -n "$pair_index" ]; then
            printf '  %-40s %7.3fs %6.2fx %6.2fx %7.3fs %6.2fx %6.2fx\n' "${names[$i]}" \
                "$wall" "$(echo "$wall / $wall1" | bc -l)" "$(echo "$wall / $wallp" | bc -l)" \
                "$cpu" "$(echo "$cpu / $cpu1" | bc -l)" "$(echo "$cpu / $cpup" | bc -l)"
        else
            printf '  %-40s %7.3fs %6.2fx %7.3fs %6.2fx\n' "${names[$i]}" \
                "$wall" "$(echo "$wall / $wall1" | bc -l)" "$cpu" "$(echo "$cpu / $cpu1" | bc -l)"
        fi
    done
}

# Two Ghostscripts started at once on the two halves of a document, as a user does by hand.
gs_halves() { # pdf, pages
    local half=$((($2 + 1) / 2))
    echo "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pcx24b -r144 -dFirstPage=1 -dLastPage=$half -sOutputFile=\"\$OUT/a%03d.pcx\" $1 & gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pcx24b -r144 -dFirstPage=$((half + 1)) -dLastPage=$2 -sOutputFile=\"\$OUT/b%03d.pcx\" $1 & wait"
}

R=$RASTRELLE
GS_PCX='gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pcx24b -r144 -sOutputFile="$OUT/p%03d.pcx"'
echo "$(nproc) cores, $(grep -c ^processor /proc/cpuinfo) in the machine"
GRAPHICS_PAGES=$(page_count "$GRAPHICS")
case_of "$GRAPHICS_TITLE, $GRAPHICS_PAGES pages" "$GRAPHICS_PAGES" \
    "one Ghostscript pcx24b|$GS_PCX $GRAPHICS" \
    "two Ghostscripts on halves|$(gs_halves "$GRAPHICS" "$GRAPHICS_PAGES")" \
    "rastrelle (default: every core)|$R --convert -q -o \$OUT $GRAPHICS" \
    "rastrelle --jobs 1|$R --convert -q -j 1 -o \$OUT $GRAPHICS" \
    "rastrelle -m acrobat|$R --convert -q -m acrobat -o \$OUT $GRAPHICS" \
    "rastrelle -m gflax|$R --convert -q -m gflax -o \$OUT $GRAPHICS" \
    ${BEFORE:+"the build in \$BEFORE, one document at a time|$BEFORE/rastrelle --convert -q -o \$OUT $GRAPHICS"}
TEXT_PAGES=$(page_count "$TEXT")
case_of "text, $TEXT_PAGES pages (the Valgrind manual's first 200 when installed)" "$TEXT_PAGES" \
    "one Ghostscript pcx24b|$GS_PCX $TEXT" \
    "two Ghostscripts on halves|$(gs_halves "$TEXT" "$TEXT_PAGES")" \
    "rastrelle (default: every core)|$R --convert -q -o \$OUT $TEXT" \
    "rastrelle --jobs 1|$R --convert -q -j 1 -o \$OUT $TEXT"
[ "$DOCS" -gt 0 ] || exit "$BROKEN" # DOCS=0: the one-document cases only
case_of "$DOCS one-page documents doc1.pdf ... doc$DOCS.pdf" "$DOCS" \
    "rastrelle --jobs 1|$R --convert -q -j 1 -o \$OUT many" \
    "rastrelle (default: every core)|$R --convert -q -o \$OUT many" \
    "two Ghostscripts at once (xargs -P 2)|ls many/*.pdf | xargs -P 2 -I{} sh -c 'gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pcx24b -r144 -sOutputFile=\"\$OUT/\$(basename {} .pdf)-%03d.pcx\" {}'" \
    "rastrelle -m acrobat --jobs 1|$R --convert -q -m acrobat -j 1 -o \$OUT many" \
    "rastrelle -m acrobat (default)|$R --convert -q -m acrobat -o \$OUT many"
exit "$BROKEN"
