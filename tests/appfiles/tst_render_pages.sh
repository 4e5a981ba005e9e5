#!/bin/bash
# Runs a renderer script the way Rastrelle does (its folder copied into a
# fresh working folder, the document as current.pdf, no arguments) and
# checks the page images it leaves behind.
#
#   tst_render_pages.sh ps|bw APPFILES_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

mode=${1:?mode ps or bw}
appfiles=${2:?folder with ps/ and bw/}
need gs identify convert od

case $mode in
    ps) script=pdf2tiff.sh; page() { printf 'current%05d.ppm' "$1"; }
        format=PPM colourspace=sRGB ;;
    bw) script=convert.sh; page() { printf 'current/page%05d.pbm' "$1"; }
        format=PBM colourspace=Gray ;;
    *) echo "unknown mode $mode" >&2; exit 2 ;;
esac
src=$appfiles/$mode
[ -x "$src/$script" ] || fail "$src/$script is missing or not executable"

res=$(sed -n 's/^RESOLUTION=\${RASTRELLE_RESOLUTION:-\([0-9][0-9]*\)}$/\1/p' "$src/$script")
[ -n "$res" ] || { fail "no RESOLUTION= line in $script"; finish; }
px() { echo $(( ($1 * res + 36) / 72 )); }     # points -> pixels

pdfs=$(new_workdir)
logs=$(new_workdir)
make_three_page_pdf "$pdfs/three.pdf"
make_one_page_pdf "$pdfs/one.pdf"

# render PDF -> sets work, rc
render() {
    work=$(new_workdir)
    cp -R "$src/." "$work/"
    cp "$1" "$work/current.pdf"
    # a page left from an earlier run must not survive as a page of this one
    [ "$mode" = bw ] && mkdir -p "$work/current"
    echo stale > "$work/$(page 7)"
    (cd "$work" && "./$script" </dev/null >"$logs/out" 2>"$logs/err")
    rc=$?
}

# expect_files PAGES: the working folder holds the script folder plus
# exactly PAGES page files, and nothing else
expect_files() {
    local expected actual n
    expected=$( (cd "$src" && find . -mindepth 1 | sort
                 [ "$mode" = bw ] && echo ./current
                 for ((n = 1; n <= $1; n++)); do echo "./$(page "$n")"; done) | sort)
    actual=$(cd "$work" && find . -mindepth 1 | sort)
    [ "$expected" = "$actual" ] || fail "$mode: files after rendering:
$actual
expected:
$expected"
}

# grey values of one row of a page, one per line
row_values() {
    convert "$1" -crop "$2x1+0+$3" +repage -colorspace Gray -depth 8 gray:- | od -An -v -tu1 | tr -s ' ' '\n' | sed '/^$/d'
}

# near FILE X Y "R G B" TOLERANCE
near() {
    local value want g i=0
    read -r -a value <<< "$(pixel "$1" "$2" "$3")"
    read -r -a want <<< "$4"
    for g in "${value[@]}"; do
        if (( g < want[i] - $5 || g > want[i] + $5 )); then
            fail "$mode: $1 pixel $2,$3 is ${value[*]}, expected about $4"
            return
        fi
        i=$((i + 1))
    done
}

# ---------------------------------------------------------- three pages
render "$pdfs/three.pdf"
[ "$rc" -eq 0 ] || fail "$mode: exit status $rc for a good 3-page PDF: $(cat "$logs/err")"
[ -e "$work/current.pdf" ] && fail "$mode: current.pdf still there"
expect_files 3

sizes=("$(px 200) $(px 100)" "$(px 100) $(px 150)" "$(px 300) $(px 100)")
for n in 1 2 3; do
    f=$work/$(page "$n")
    desc=$(identify_page "$f")
    [ "$desc" = "$format ${sizes[n-1]} $colourspace" ] \
        || fail "$mode: page $n is '$desc', expected '$format ${sizes[n-1]} $colourspace'"
done

p1=$work/$(page 1); p2=$work/$(page 2); p3=$work/$(page 3)
w1=$(px 200); h1=$(px 100); w2=$(px 100); h2=$(px 150); w3=$(px 300); h3=$(px 100)
if [ "$mode" = ps ]; then
    near "$p1" $((w1 / 4)) $((h1 / 2)) "255 0 0" 30          # red stays red
    near "$p1" $((w1 * 3 / 4)) $((h1 / 2)) "255 255 255" 8
    near "$p2" $((w2 / 2)) $((h2 / 4)) "77 77 77" 12          # greys stay grey
    near "$p2" $((w2 / 2)) $((h2 * 3 / 4)) "179 179 179" 12
    # the ramp keeps its many shades
    shades=$(row_values "$p3" "$w3" $((h3 * 4 / 5)) | sort -u | wc -l)
    (( shades > 50 )) || fail "ps: the grey ramp has only $shades shades"
else
    near "$p1" $((w1 / 4)) $((h1 / 2)) "0 0 0" 16             # red is dark: black
    near "$p1" $((w1 * 3 / 4)) $((h1 / 2)) "255 255 255" 16
    near "$p2" $((w2 / 2)) $((h2 / 4)) "0 0 0" 16             # 30% grey: black
    near "$p2" $((w2 / 2)) $((h2 * 3 / 4)) "255 255 255" 16   # 70% grey: white
    # the ramp becomes one hard edge half way along, with no dithering
    read -r edges edge_at < <(row_values "$p3" "$w3" $((h3 * 4 / 5)) | awk '
        { v = ($1 >= 128); if (NR > 1 && v != last) { n++; at = NR } last = v }
        END { print n + 0, at + 0 }')
    [ "$edges" -eq 1 ] || fail "bw: the grey ramp changes between black and white $edges times, expected once"
    (( edge_at > w3 * 45 / 100 && edge_at < w3 * 55 / 100 )) \
        || fail "bw: the ramp turns white at x=$edge_at of $w3, expected about half way"
    # all pages one bit a pixel (P4): black and white and nothing between
    for f in "$p1" "$p2" "$p3"; do
        [ "$(head -c 2 "$f")" = P4 ] || fail "bw: $f is not a one-bit PBM file"
    done
fi

# ---------------------------------------------------------- one page
render "$pdfs/one.pdf"
[ "$rc" -eq 0 ] || fail "$mode: exit status $rc for a good 1-page PDF: $(cat "$logs/err")"
[ -e "$work/current.pdf" ] && fail "$mode: current.pdf still there after the 1-page PDF"
expect_files 1

# The colour script's pages are raw up to 300 dpi each way and coded PCX above, where raw
# pages grow large.
if [ "$mode" = ps ]; then
    for case in 300:PPM 200x301:PCX 301:PCX 300.9x300:PPM; do
        export RASTRELLE_RESOLUTION=${case%%:*}
        render "$pdfs/one.pdf"
        [ "$rc" -eq 0 ] || fail "ps at $RASTRELLE_RESOLUTION dpi: exit status $rc: $(cat "$logs/err")"
        ending=$(echo "${case#*:}" | tr 'A-Z' 'a-z')
        [ -f "$work/current00001.$ending" ] ||
            fail "ps at $RASTRELLE_RESOLUTION dpi: no current00001.$ending: $(cd "$work" && ls)"
        desc=$(identify_page "$work/current00001.$ending")
        [ "${desc%% *}" = "${case#*:}" ] ||
            fail "ps at $RASTRELLE_RESOLUTION dpi: the page is '$desc', expected ${case#*:}"
    done
    unset RASTRELLE_RESOLUTION
fi

finish
