# Helpers shared by the renderer script tests.  Source it from bash.

# Exit code that CTest reports as "skipped".
SKIP=77

failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

need() {
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed" >&2
            exit "$SKIP"
        fi
    done
}

# Everything a test makes lives under one temporary folder, removed when
# the test exits.
test_root=$(mktemp -d "${TMPDIR:-/tmp}/rastrelle-scripts.XXXXXX")
trap 'rm -rf "$test_root"' EXIT

# Make a fresh, empty working folder and print its path.
new_workdir() {
    mktemp -d "$test_root/work.XXXXXX"
}

# ps_to_pdf OUT.pdf [extra gs options...]  (PostScript on stdin)
ps_to_pdf() {
    local out=$1
    shift
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite "$@" -sOutputFile="$out" - \
        || { echo "could not make $out" >&2; exit 1; }
}

# Three pages of different sizes (points), so that size and order of the
# rendered pages can both be checked:
#   page 1: 200 x 100, left half pure red, right half white
#   page 2: 100 x 150, grey 0.3 on the top half, grey 0.7 below
#   page 3: 300 x 100, a horizontal grey ramp from black to white along the
#           bottom, text, and a 4 x 4 black and white checkerboard RGB image
#           drawn large with interpolation asked for (top right)
make_three_page_pdf() {
    ps_to_pdf "$1" <<'PS'
%!PS
<< /PageSize [200 100] >> setpagedevice
1 0 0 setrgbcolor 0 0 100 100 rectfill
showpage
<< /PageSize [100 150] >> setpagedevice
0.3 setgray 0 75 100 75 rectfill
0.7 setgray 0 0 100 75 rectfill
showpage
<< /PageSize [300 100] >> setpagedevice
0 1 299 { dup 299 div setgray 0 1 60 rectfill } for
0 setgray /Helvetica findfont 20 scalefont setfont 10 70 moveto (Page three) show
gsave 200 60 translate 100 40 scale /DeviceRGB setcolorspace
<< /ImageType 1 /Width 4 /Height 4 /BitsPerComponent 8 /Decode [0 1 0 1 0 1]
   /ImageMatrix [4 0 0 -4 0 4] /Interpolate true
   /DataSource <000000ffffff000000ffffff ffffff000000ffffff000000
                000000ffffff000000ffffff ffffff000000ffffff000000> >> image
grestore
showpage
PS
}

make_one_page_pdf() {
    ps_to_pdf "$1" <<'PS'
%!PS
<< /PageSize [200 100] >> setpagedevice
0 setgray /Helvetica findfont 30 scalefont setfont 20 40 moveto (Hello) show
showpage
PS
}

# identify_page FILE -> "format width height colourspace"
identify_page() {
    identify -format '%m %w %h %[colorspace]\n' "$1" 2>/dev/null | head -n 1
}

# pixel FILE X Y -> the grey level or "r g b" of one pixel, 0..255
pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)] %[fx:int(255*p{$2,$3}.g+0.5)] %[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# finish: report and set the exit code
finish() {
    if [ "$failures" -eq 0 ]; then
        echo "all checks passed"
        exit 0
    fi
    echo "$failures check(s) failed" >&2
    exit 1
}
