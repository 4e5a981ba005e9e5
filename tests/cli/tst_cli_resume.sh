#!/bin/bash
# --skip-existing after a run killed outright (SIGKILL, the whole process group at once) at
# several points: the run started again ends with exactly the files, byte for byte, of a run
# that was never stopped, for every method, PCX and DCX, one process and --jobs workers.
# Equal names of different documents are renamed the same way; what was whole is not
# written again.
source "$(dirname "$0")/cli_common.sh"

# Three documents meet on "report" in one output folder: report.v1 keeps the usual names,
# report.v2 takes its whole name, report (in another folder) report_2.
mkdir -p "$WORK/in/a" "$WORK/in/b"
make_pdf "$WORK/in/a/report.v1.pdf" 3
make_pdf "$WORK/in/a/report.v2.pdf" 2
make_pdf "$WORK/in/b/report.pdf" 2
make_pdf "$WORK/in/b/notes.pdf" 4
make_pdf "$WORK/in/b/one.pdf" 1

# The files of a folder with their bytes' checksums, one line each, sorted.
tree_sums() { # folder
    (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r md5sum)
}

nothing_left_running() { # what
    for _ in $(seq 100); do
        pgrep -f "$TEMP/rastrelle-run" >/dev/null || return 0
        sleep 0.05
    done
    failed "$1: still running: $(pgrep -af "$TEMP/rastrelle-run")"
    pkill -KILL -f "$TEMP/rastrelle-run"
}

# Starts a run in a process group of its own and kills the group with SIGKILL once `lines`
# files are listed on standard output (or lets it end, when it ends sooner).
killed_run() { # lines, output folder, options...
    local lines=$1 out=$2
    shift 2
    mkdir -p "$out"
    : >"$WORK/killed.out"
    setsid env -u DISPLAY "$RASTRELLE" --convert -q -o "$out" "$@" "$WORK/in" \
        >"$WORK/killed.out" 2>"$WORK/killed.err" &
    local program=$!
    while kill -0 "$program" 2>/dev/null && [ "$(wc -l <"$WORK/killed.out")" -lt "$lines" ]; do
        sleep 0.02
    done
    kill -KILL -- "-$program" 2>/dev/null
    wait "$program" 2>/dev/null
    nothing_left_running "killed after $lines files"
}

# method | options | the points (files listed) to kill at
CASES=(
    "gs||2 9"
    "bw||2 7"
    "acrobat||1 5 10"
    "gflax||3 8"
    "gs|--dcx|1 3"
    "acrobat|--dcx|2 4"
    "gs|--jobs 2|2 6"
    "acrobat|--jobs 2|3 9"
    "gflax|--dcx --jobs 2|2"
)
for row in "${CASES[@]}"; do
    IFS='|' read -r method options points <<<"$row"
    what="-m $method $options"
    ref=$WORK/ref
    rm -rf "$ref"
    mkdir "$ref"
    # shellcheck disable=SC2086 # the options are meant to split
    run --convert -q -m "$method" $options -o "$ref" "$WORK/in"
    expect_status 0 "$what: the run never stopped"
    [ -n "$(ls "$ref")" ] || failed "$what: nothing written"
    for point in $points; do
        out=$WORK/out-$point
        rm -rf "$out"
        # shellcheck disable=SC2086
        killed_run "$point" "$out" -m "$method" $options
        before=$(cd "$out" && find . -type f | sort)
        # shellcheck disable=SC2086
        run --convert -q --skip-existing -m "$method" $options -o "$out" "$WORK/in"
        expect_status 0 "$what, killed after $point: resumed"
        if [ "$(tree_sums "$ref")" != "$(tree_sums "$out")" ]; then
            failed "$what, killed after $point: the files differ from the run never stopped: $(diff <(tree_sums "$ref") <(tree_sums "$out") | head -5)"
        fi
        # What the killed run left whole is not written again.
        for file in $before; do
            grep -qxF "$out/${file#./}" "$STDOUT" &&
                failed "$what, killed after $point: ${file#./} was written again"
        done
    done
done

# A run over what is all done renders nothing: every document is skipped.
rm -rf "$WORK/done" && mkdir "$WORK/done"
run --convert -q -m acrobat -o "$WORK/done" "$WORK/in"
run --convert --skip-existing -m acrobat -o "$WORK/done" "$WORK/in"
expect_status 0 "all done"
expect_lines "$STDOUT" "all done: nothing written"
expect_grep "0 files converted (0 pages)" "$STDERR" "all done"
expect_grep "0 files failed, 5 skipped (done before)" "$STDERR" "all done"

finish
