#!/bin/bash
# Benchmark of nconvert, the JPEG -> PCX converter run once per page.
#  1. A4 pages at 144 dpi: nconvert per page (process start included) against
#     Ghostscript rendering the same pages to JPEG; target ratio <= 0.6.
#  2. One A4 page at 1152 dpi: nconvert against ImageMagick and GraphicsMagick,
#     time and peak memory; targets: faster than both, under 16 MB.
# Usage: bench/converter.sh [BIN_DIR]   (default build/bin; builds nothing)
set -euo pipefail

BIN=${1:-build/bin}
[ -d "$BIN" ] || { echo "converter.sh: no folder $BIN" >&2; exit 1; }
NCONVERT=$(cd "$BIN" && pwd)/nconvert
IM_CONVERT=${IM_CONVERT:-convert}
PAGES=6
ROUNDS=7
SINGLE_ROUNDS=3

die() { echo "converter.sh: $*" >&2; exit 1; }
[ -x "$NCONVERT" ] || die "no nconvert in $BIN (build the nconvert target first)"
for tool in gs gm "$IM_CONVERT"; do
    command -v "$tool" >/dev/null || die "$tool not found"
done
[ -x /usr/bin/time ] || die "/usr/bin/time missing (apt-get install -y time)"

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

now_ns() { date +%s%N; }
ms() { awk -v ns="$1" -v n="$2" 'BEGIN { printf "%.1f", ns / n / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t ? "ok" : "MISSED") }'; }

# A few A4 pages of text, rules and coloured shapes.
cat >doc.ps <<'PS'
%!PS
/Times-Roman findfont 10 scalefont setfont
1 1 PAGES {
  /page exch def
  0.85 0.9 1 setrgbcolor 40 760 515 50 rectfill
  /Helvetica-Bold findfont 20 scalefont setfont
  0 0 0.4 setrgbcolor 55 778 moveto (Report, page ) show page 3 string cvs show
  /Times-Roman findfont 10 scalefont setfont 0 setgray
  740 -12 60 { /y exch def 50 y moveto
    (Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore.) show
  } for
  0.5 setlinewidth 50 60 moveto 545 60 lineto stroke
  1 0 0 setrgbcolor 420 300 60 0 360 arc fill
  0 0.6 0 setrgbcolor 3 setlinewidth 80 150 moveto 520 420 lineto stroke
  0 1 9 { /i exch def i 10 div 0.3 1 i 10 div sub setrgbcolor 60 i 22 mul add 200 18 18 rectfill } for
  showpage
} for
PS
sed -i "s/PAGES/$PAGES/" doc.ps
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile=doc.pdf doc.ps

echo "== A4 pages at 144 dpi ($PAGES pages, best of $ROUNDS rounds)"
# Rounds alternate between the two so that both meet the same machine load.
gs_best=
conv_best=
for _ in $(seq "$ROUNDS"); do
    start=$(now_ns)
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=jpeg -r144 -dJPEGQ=95 -sOutputFile=page%02d.jpg doc.pdf
    took=$(($(now_ns) - start))
    if [ -z "$gs_best" ] || [ "$took" -lt "$gs_best" ]; then gs_best=$took; fi
    rm -f page*.pcx
    start=$(now_ns)
    for page in page??.jpg; do
        "$NCONVERT" -out pcx -c 1 -o "${page%.jpg}.pcx" "$page"
    done
    took=$(($(now_ns) - start))
    if [ -z "$conv_best" ] || [ "$took" -lt "$conv_best" ]; then conv_best=$took; fi
done
# Ghostscript started once for each page, as when pages are rendered one by one.
gs_single_best=
for _ in $(seq "$SINGLE_ROUNDS"); do
    start=$(now_ns)
    for n in $(seq "$PAGES"); do
        gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=jpeg -r144 -dJPEGQ=95 -dFirstPage="$n" \
            -dLastPage="$n" -sOutputFile=single.jpg doc.pdf
    done
    took=$(($(now_ns) - start))
    if [ -z "$gs_single_best" ] || [ "$took" -lt "$gs_single_best" ]; then gs_single_best=$took; fi
done
size=$(identify -format '%wx%h' page01.jpg 2>/dev/null || echo "?")
r=$(ratio "$conv_best" "$gs_best")
echo "page size                  $size"
echo "nconvert -c 1              $(ms "$conv_best" "$PAGES") ms/page (process start included)"
echo "gs, whole document         $(ms "$gs_best" "$PAGES") ms/page (one run, start shared by the pages)"
echo "gs, one run per page       $(ms "$gs_single_best" "$PAGES") ms/page (process start included)"
echo "ratio to gs whole document $r (target <= 0.60: $(verdict "$r" 0.6))"
r=$(ratio "$conv_best" "$gs_single_best")
echo "ratio to gs one run a page $r (target <= 0.60: $(verdict "$r" 0.6))"
rm -f page*

echo "== one A4 page at 1152 dpi (best of 2 runs each)"
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=jpeg -r1152 -dJPEGQ=95 -dFirstPage=1 -dLastPage=1 \
    -sOutputFile=big.jpg doc.pdf
size=$(identify -format '%wx%h' big.jpg 2>/dev/null || echo "?")
echo "page size                  $size, JPEG $(($(stat -c %s big.jpg) / 1024)) KB"

# Prints "seconds peak_kB" of the best of two runs of the command.
measure() {
    local best_s='' peak=0 s kb
    for _ in 1 2; do
        /usr/bin/time -f '%e %M' -o time.txt "$@" >/dev/null 2>&1 || die "failed: $*"
        read -r s kb <time.txt
        rm -f big.pcx
        if [ -z "$best_s" ] || awk -v a="$s" -v b="$best_s" 'BEGIN { exit !(a < b) }'; then
            best_s=$s
        fi
        if [ "$kb" -gt "$peak" ]; then peak=$kb; fi
    done
    echo "$best_s $peak"
}
read -r nc_s nc_kb < <(measure "$NCONVERT" -out pcx -c 1 -o big.pcx big.jpg)
read -r im_s im_kb < <(measure "$IM_CONVERT" big.jpg big.pcx)
read -r gm_s gm_kb < <(measure gm convert big.jpg big.pcx)
mb() { awk -v kb="$1" 'BEGIN { printf "%.1f MB", kb / 1024 }'; }
printf '%-26s %6s s  %s\n' "nconvert -c 1" "$nc_s" "$(mb "$nc_kb")" \
    "ImageMagick convert" "$im_s" "$(mb "$im_kb")" "GraphicsMagick gm convert" "$gm_s" "$(mb "$gm_kb")"
r=$(ratio "$nc_s" "$im_s")
echo "ratio nconvert/convert     $r (target < 1: $(verdict "$r" 0.999))"
r=$(ratio "$nc_s" "$gm_s")
echo "ratio nconvert/gm          $r (target < 1: $(verdict "$r" 0.999))"
echo "nconvert peak memory       $(mb "$nc_kb") (target < 16 MB: $( [ "$nc_kb" -lt 16384 ] && echo ok || echo MISSED))"
