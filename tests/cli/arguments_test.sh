#!/bin/bash
# Wrong command lines stop before anything is converted: exit 2 and the usage on
# standard error. --help and --version answer on standard output.
source "$(dirname "$0")/common.sh"

make_pdf "$WORK/doc.pdf" 1
mkdir "$WORK/out"
D=$WORK/doc.pdf

# what | arguments (@D@: a good PDF, @O@: an existing folder; no spaces)
CASES=(
    "unknown option|--convert --fast @D@"
    "unknown method|--convert --method paint @D@"
    "method without value|--convert @D@ --method"
    "--out without value|--convert @D@ --out"
    "--out followed by an option|--convert --out --quiet @D@"
    "--out and --beside|--convert --out @O@ --beside @D@"
    "no files|--convert --method gs"
    "no files after --out|--convert --out @O@"
    "value for a flag|--convert --quiet=yes @D@"
    "--pages without gflax|--convert --method gs --pages 2 @D@"
    "--resolution not a number|--convert --method gflax --resolution high @D@"
    "--pages zero|--convert --method gflax --pages 0 @D@"
    "--first-page with acrobat|--convert --method acrobat --first-page @D@"
    "empty --ext|--convert --ext= @D@"
)
for row in "${CASES[@]}"; do
    IFS='|' read -r what args <<<"$row"
    args=${args//@D@/$D}
    args=${args//@O@/$WORK/out}
    # shellcheck disable=SC2086 # the arguments are meant to split
    run $args
    expect_status 2 "$what"
    expect_grep "Usage: rastrelle --convert" "$STDERR" "$what"
    [ -s "$STDOUT" ] && failed "$what: wrote to standard output: $(cat "$STDOUT")"
done
# Nothing was rendered or converted by any of them.
left=$(find "$WORK/out" "$TEMP" -mindepth 1)
[ -z "$left" ] || failed "files were written: $left"
[ -z "$(find "$WORK" -name '*.pcx')" ] || failed "a PCX file was written"

run --help
expect_status 0 "--help"
expect_grep "Usage: rastrelle --convert" "$STDOUT" "--help"
expect_grep "--method gs|bw|acrobat|gflax" "$STDOUT" "--help"
[ -s "$STDERR" ] && failed "--help wrote to standard error: $(cat "$STDERR")"

run --version
expect_status 0 "--version"
expect_lines "$STDOUT" "--version" "rastrelle 1.0.0"

# --help wins over a wrong argument next to it.
run --convert --fast --help
expect_status 0 "--help with a wrong option"

finish
