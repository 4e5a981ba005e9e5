#!/bin/bash
# Two copies of the program converting at once share the working folders in TEMP; each
# must still get exactly its own pages.
source "$(dirname "$0")/cli_common.sh"

# A document whose pages have their own size, so that a page in the wrong output shows.
make_sized_pdf() { # path, pages, width, height (points)
    pdf_from_postscript "$1" <<PS
<< /PageSize [$3 $4] >> setpagedevice
1 1 $2 { pop 0.3 setgray 10 10 50 50 rectfill showpage } for
PS
}

# Width x height from a PCX header.
pcx_size() {
    od -An -tu2 -j4 -N8 "$1" | awk '{ printf "%dx%d", $3 - $1 + 1, $4 - $2 + 1 }'
}

make_sized_pdf "$WORK/square.pdf" 6 144 144 # 288x288 pixels at 144 dpi
make_sized_pdf "$WORK/wide.pdf" 5 200 100   # 400x200

for method in gs bw; do
    for round in 1 2; do
        a=$WORK/$method$round-a
        b=$WORK/$method$round-b
        mkdir -p "$a" "$b"
        env -u DISPLAY "$RASTRELLE" --convert --quiet --method "$method" --out "$a" "$WORK/square.pdf" \
            >"$a.out" 2>"$a.err" &
        first=$!
        env -u DISPLAY "$RASTRELLE" --convert --quiet --method "$method" --out "$b" "$WORK/wide.pdf" \
            >"$b.out" 2>"$b.err" &
        second=$!
        wait "$first" || failed "$method/$round: first copy failed: $(cat "$a.err")"
        wait "$second" || failed "$method/$round: second copy failed: $(cat "$b.err")"
        [ "$(ls "$a" | wc -l)" -eq 6 ] || failed "$method/$round: first copy wrote $(ls "$a")"
        [ "$(ls "$b" | wc -l)" -eq 5 ] || failed "$method/$round: second copy wrote $(ls "$b")"
        for f in "$a"/*.pcx; do
            [ "$(pcx_size "$f")" = 288x288 ] || failed "$method/$round: $f is $(pcx_size "$f")"
        done
        for f in "$b"/*.pcx; do
            [ "$(pcx_size "$f")" = 400x200 ] || failed "$method/$round: $f is $(pcx_size "$f")"
        done
    done
done

finish
