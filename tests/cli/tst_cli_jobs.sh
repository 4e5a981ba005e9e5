#!/bin/bash
# --jobs: several documents at once give the same PCX files, report lines and exit status
# as one at a time; documents whose PCX names would meet still never overwrite each other;
# a termination request reaches every worker, and what they wrote is still listed.
source "$(dirname "$0")/cli_common.sh"

IN=$WORK/in
mkdir -p "$IN/a" "$IN/b"
for i in 1 2 3 4 5; do make_pdf "$IN/doc$i.pdf" 2; done
make_pdf "$IN/a/same.pdf" 1
make_pdf "$IN/b/same.pdf" 2
echo "not a PDF" >"$IN/broken.pdf"

sorted() { tr '\0' '\n' <"$1" | sort; }

for jobs in 1 2 3; do
    out=$WORK/out$jobs
    mkdir "$out"
    run --convert --jobs "$jobs" -o "$out" "$IN"
    expect_status 1 "--jobs $jobs"
    sorted "$STDOUT" >"$WORK/listed$jobs"
    find "$out" -type f | sort >"$WORK/written$jobs"
    cmp -s "$WORK/listed$jobs" "$WORK/written$jobs" ||
        failed "--jobs $jobs: listed and written differ: $(diff "$WORK/listed$jobs" "$WORK/written$jobs")"
    [ "$(wc -l <"$WORK/written$jobs")" -eq 13 ] || failed "--jobs $jobs: wrote $(cat "$WORK/written$jobs")"
    for f in $(cat "$WORK/written$jobs"); do is_pcx "$f" || failed "--jobs $jobs: $f is no PCX file"; done
    expect_grep "rastrelle: $IN/broken.pdf: not a PDF or damaged" "$STDERR" "--jobs $jobs"
    expect_grep "rastrelle: 7 files converted (13 pages) in" "$STDERR" "--jobs $jobs"
    expect_grep ", 1 file failed" "$STDERR" "--jobs $jobs"
    # The two same.pdf went to one output folder: the second got names of its own.
    expect_grep "same-001.pcx was already written by this run" "$STDERR" "--jobs $jobs"
    # Each converted file has a line of its own, numbered apart from the others.
    numbers=$(grep -o '^\[[1-8]/8\]' "$STDERR" | sort -u | wc -l)
    [ "$numbers" -eq 7 ] || failed "--jobs $jobs: progress lines $(grep '^\[' "$STDERR")"
done
[ "$(sed "s|$WORK/out1/||" "$WORK/written1")" = "$(sed "s|$WORK/out2/||" "$WORK/written2")" ] ||
    failed "--jobs 2 wrote other names than --jobs 1"

# Numbered documents spread over the workers and still never write one another's files,
# in every method's naming: doc1's page 11 against doc11's page 1 (the same name for GflAx).
NUM=$WORK/numbered
mkdir -p "$NUM"
make_pdf "$NUM/doc1.pdf" 12
make_pdf "$NUM/doc11.pdf" 1
for method in gs bw acrobat gflax; do
    out=$WORK/numbered-$method
    mkdir "$out"
    run --convert -m "$method" -j 2 -o "$out" "$NUM/doc1.pdf" "$NUM/doc11.pdf"
    expect_status 0 "numbered, $method"
    [ "$(find "$out" -type f | wc -l)" -eq 13 ] ||
        failed "numbered, $method: wrote $(ls "$out")"
    [ "$(sort "$STDOUT")" = "$(find "$out" -type f | sort)" ] ||
        failed "numbered, $method: listed $(cat "$STDOUT"), wrote $(ls "$out")"
done

# All converted: 0; NUL-separated output from the workers too.
mkdir "$WORK/good"
run --convert -q -0 -j 2 -o "$WORK/good" "$IN/doc1.pdf" "$IN/doc2.pdf" "$IN/doc3.pdf"
expect_status 0 "all converted"
[ "$(tr -cd '\0' <"$STDOUT" | wc -c)" -eq 6 ] || failed "all converted: $(od -c "$STDOUT" | head)"
[ -s "$STDERR" ] && failed "all converted, quiet: $(cat "$STDERR")"

# Stopping: every worker and what it started ends, nothing is left half-written.
pdf_from_postscript "$IN/long1.pdf" <<'PS'
<< /PageSize [595 842] >> setpagedevice
/Times-Roman findfont 11 scalefont setfont
1 1 300 { pop 0 1 50 { 14 mul 60 exch moveto (Line after line of text to render) show } for showpage } for
PS
cp "$IN/long1.pdf" "$IN/other.pdf"
mkdir "$WORK/stop"
env -u DISPLAY "$RASTRELLE" --convert -q -j 2 -o "$WORK/stop" "$IN/long1.pdf" "$IN/other.pdf" \
    >"$STDOUT" 2>"$STDERR" &
program=$!
for _ in $(seq 400); do
    [ "$(ls "$WORK/stop" | wc -l)" -ge 6 ] && break
    sleep 0.05
done
kill -TERM "$program"
wait "$program"
STATUS=$?
expect_status 143 "stopped"
left=$(still_running "$TEMP/rastrelle-run|--worker.*$WORK")
[ -z "$left" ] || failed "stopped: still running: $left"
[ -z "$(find "$TEMP" -iname '*.jpg')" ] || failed "stopped: page images left in TEMP: $(find "$TEMP" -iname '*.jpg') $(cat "$STDERR")"
for f in "$WORK"/stop/*; do is_pcx "$f" || failed "stopped: $f is not a whole PCX file"; done
# Every PCX file a worker wrote was listed before the program ended.
[ "$(sort "$STDOUT")" = "$(find "$WORK/stop" -type f | sort)" ] ||
    failed "stopped: listed and written differ: $(diff <(sort "$STDOUT") <(find "$WORK/stop" -type f | sort))"

finish
