#!/bin/bash
# Wrong command lines stop before anything is converted: exit 2, one line that says what is
# wrong and one that points to --help, on standard error; for an option nobody knows one
# line with a hint. Without a display, the window is not tried: one line says how to
# convert without it. --help and --version answer on standard output, without a display.
source "$(dirname "$0")/cli_common.sh"

make_pdf "$WORK/doc.pdf" 1
mkdir "$WORK/out"
echo "a file" >"$WORK/plain.txt"
D=$WORK/doc.pdf

# what | arguments (@D@: a good PDF, @O@: an existing folder, @F@: a file; no spaces) |
# what the message says
CASES=(
    "unknown option|--convert --fast @D@|unknown option 'fast'; 'rastrelle --help' lists the options"
    "unknown short option|--convert -x @D@|unknown option 'x'; 'rastrelle --help' lists the options"
    "--convert mistyped|--convret @D@|unknown option 'convret'; did you mean --convert?"
    "option mistyped|--convert --jbos 2 @D@|unknown option 'jbos'; did you mean --jobs?"
    "option shortened|--convert --reso 300 @D@|unknown option 'reso'; did you mean --resolution?"
    "no display for the window|@D@|there is no display to open the window on"
    "no display, toolkit options|-style fusion -reverse @D@|there is no display to open the window on"
    "no display, nothing named|--|there is no display to open the window on"
    "unknown method|--convert --method paint @D@|unknown method 'paint'"
    "method without value|--convert @D@ --method|missing value after '--method'"
    "--out without value|--convert @D@ --out|missing value after '--out'"
    "--out and --beside|--convert --out @O@ --beside @D@|--out and --beside"
    "no files|--convert --method gs|no files or folders given"
    "no files after -o|--convert -o @O@|no files or folders given"
    "value for a flag|--convert --quiet=yes @D@|unexpected value after '--quiet'"
    "--convert missing|--method gs @D@ --quiet -0|--convert is missing"
    "--convert missing, short option|-o @O@ @D@|--convert is missing"
    "resolution not a number|--convert --method gflax --resolution high @D@|--resolution needs a whole number"
    "resolution zero|--convert -r 0 @D@|--resolution needs a whole number"
    "resolution too high|--convert -r 9600 @D@|--resolution needs a whole number"
    "page zero|--convert --from 0 @D@|--from needs a page number above 0"
    "page not a number|--convert -l two @D@|--to needs a page number above 0"
    "range backwards|--convert -f 5 -l 2 @D@|--to 2 comes before --from 5"
    "first page and a range|--convert --first-page -f 2 @D@|--first-page cannot go with"
    "two pixel modes|--convert --mono --gray @D@|choose one of --mono, --dither and --gray"
    "jobs zero|--convert -j 0 @D@|--jobs needs a whole number"
    "empty --ext|--convert --ext= @D@|--ext needs an extension"
    "--out is a file|--convert -o @F@ @D@|the output folder '@F@' is not a folder"
    "--out is missing|--convert --out @O@/nowhere @D@|the output folder '@O@/nowhere' does not exist"
)
for row in "${CASES[@]}"; do
    IFS='|' read -r what args message <<<"$row"
    for name in args message; do
        value=${!name}
        value=${value//@D@/$D}
        value=${value//@O@/$WORK/out}
        value=${value//@F@/$WORK/plain.txt}
        printf -v "$name" '%s' "$value"
    done
    # shellcheck disable=SC2086 # the arguments are meant to split
    run $args
    expect_status 2 "$what"
    expect_grep "rastrelle: $message" "$STDERR" "$what"
    case $message in
    "the output folder"*) ;; # nothing wrong with the command line as such
    "unknown option"* | "there is no display"*)
        [ "$(wc -l <"$STDERR")" = 1 ] || failed "$what: not one line: $(cat "$STDERR")" ;;
    *) expect_grep "Try 'rastrelle --help' for more information." "$STDERR" "$what" ;;
    esac
    [ "$(wc -l <"$STDERR")" -le 2 ] || failed "$what: more than two lines: $(cat "$STDERR")"
    [ -s "$STDOUT" ] && failed "$what: wrote to standard output: $(cat "$STDOUT")"
done
# Nothing was rendered or converted by any of them.
left=$(find "$WORK/out" "$TEMP" -mindepth 1)
[ -z "$left" ] || failed "files were written: $left"
[ -z "$(find "$WORK" -name '*.pcx')" ] || failed "a PCX file was written"

# Every form of asking for help works without a display (-h once opened the window).
for help in --help -h -?; do
    run "$help"
    expect_status 0 "$help"
    expect_grep "Usage: rastrelle --convert" "$STDOUT" "$help"
    expect_grep "-m, --method <gs|bw|acrobat|gflax>" "$STDOUT" "$help"
    expect_grep "-0, --null" "$STDOUT" "$help"
    [ -s "$STDERR" ] && failed "$help wrote to standard error: $(cat "$STDERR")"
done

run --version
expect_status 0 "--version"
expect_lines "$STDOUT" "--version" "rastrelle 1.0.0"

# The line without a display tells how to convert instead.
run "$D"
expect_grep "to convert without a window: rastrelle --convert" "$STDERR" "no display"

# --help wins over a wrong argument next to it.
run --convert --fast --help
expect_status 0 "--help with a wrong option"

finish
