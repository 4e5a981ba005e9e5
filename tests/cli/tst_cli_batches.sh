#!/bin/bash
# Batches of many documents: --keep-tree keeps each document's place under --out; --name
# names the files, and refuses a template that cannot name them; --files-from and
# --files0-from take the documents from a list, any name included; "-" reads a PDF from
# standard input and -o - writes the one file made to standard output; --skip-existing
# never takes an older, cut or foreign file for done.
source "$(dirname "$0")/cli_common.sh"

make_pdf "$WORK/three.pdf" 3
make_pdf "$WORK/one.pdf" 1

# -- the folder tree ------------------------------------------------------------------------
mkdir -p "$WORK/in/2019/a" "$WORK/in/2020/b" "$WORK/in/2020/c/deep" "$WORK/tree"
cp "$WORK/three.pdf" "$WORK/in/2019/a/report.pdf"
cp "$WORK/one.pdf" "$WORK/in/2020/b/report.pdf"
cp "$WORK/one.pdf" "$WORK/in/2020/c/deep/report.v2.pdf"
cp "$WORK/one.pdf" "$WORK/in/top.pdf"
cp "$WORK/one.pdf" "$WORK/named.pdf"
for jobs in 1 2; do
    rm -rf "$WORK/tree" && mkdir "$WORK/tree"
    mask=$(umask)
    umask 027
    run --convert -q -j "$jobs" --keep-tree -o "$WORK/tree" "$WORK/in" "$WORK/named.pdf"
    umask "$mask"
    expect_status 0 "keep-tree -j $jobs"
    expect_same_lines "$STDOUT" "keep-tree -j $jobs: each beside its relative path, none renamed" \
        "$WORK/tree/2019/a/report-001.pcx" "$WORK/tree/2019/a/report-002.pcx" \
        "$WORK/tree/2019/a/report-003.pcx" "$WORK/tree/2020/b/report-001.pcx" \
        "$WORK/tree/2020/c/deep/report-001.pcx" "$WORK/tree/top-001.pcx" \
        "$WORK/tree/named-001.pcx"
    expect_no_grep "already written" "$STDERR" "keep-tree -j $jobs: no renaming"
    [ "$(stat -c %a "$WORK/tree/2020/c/deep")" = 750 ] ||
        failed "keep-tree -j $jobs: folders not made with the umask: $(stat -c %a "$WORK/tree/2020/c/deep")"
    cmp -s "$WORK/tree/2020/b/report-001.pcx" "$WORK/tree/top-001.pcx" ||
        failed "keep-tree -j $jobs: equal pages differ"
done

# -- names of one's own ---------------------------------------------------------------------
mkdir -p "$WORK/names"
# template | method | the files of three.pdf (pages 2 to 3)
NAMES=(
    "{name}_p{page:04}|gs|three_p0002.pcx three_p0003.pcx"
    "{page}-of-{pages}|acrobat|2-of-3.pcx 3-of-3.pcx"
    "{method}.{name}.{page:2}|gflax|gflax.three.02.pcx gflax.three.03.pcx"
    "{{{name}}}{page}|bw|{three}2.pcx {three}3.pcx"
    "x}}{{{page:1}|gs|x}{2.pcx x}{3.pcx"
)
for row in "${NAMES[@]}"; do
    IFS='|' read -r template method files <<<"$row"
    rm -rf "$WORK/names" && mkdir "$WORK/names"
    run --convert -q -m "$method" -f 2 --name "$template" -o "$WORK/names" "$WORK/three.pdf"
    expect_status 0 "--name $template"
    expected=()
    for f in $files; do expected+=("$WORK/names/$f"); done
    expect_same_lines "$STDOUT" "--name $template" "${expected[@]}"
done
# The same pages as the usual names, byte for byte.
run --convert -q -m gs -o "$WORK/names" "$WORK/three.pdf"
cmp -s "$WORK/names/x}{2.pcx" "$WORK/names/three-002.pcx" || failed "--name: another page than the usual name's"
# A name without {page}: one page is fine, more are refused before anything is rendered.
rm -rf "$WORK/names" && mkdir "$WORK/names"
run --convert -q --name 'cover' -o "$WORK/names" "$WORK/one.pdf"
expect_status 0 "--name without {page}, one page"
expect_lines "$STDOUT" "--name without {page}, one page" "$WORK/names/cover.pcx"
run --convert -q --name 'cover' -o "$WORK/names" "$WORK/three.pdf" "$WORK/one.pdf"
expect_status 1 "--name without {page}, three pages"
expect_lines "$STDERR" "--name without {page}, three pages" \
    "rastrelle: $WORK/three.pdf: its 3 pages would all be named cover.pcx (the name has no {page})"
# one.pdf takes cover.pcx again: a file from before the run is replaced, as always.
expect_lines "$STDOUT" "--name without {page}: the other document" "$WORK/names/cover.pcx"
run --convert -q --dcx --name '{name}-fax' -o "$WORK/names" "$WORK/three.pdf"
expect_lines "$STDOUT" "--name with --dcx" "$WORK/names/three-fax.dcx"

# Templates that are no templates: one line, exit 2, nothing rendered.
# template | the reason
BAD_NAMES=(
    "{nom}|--name: unknown field {nom} (the fields are {name}, {page}, {page:03}, {pages} and {method}; {{ and }} are braces)"
    "{name|--name: '{' at 1 is not closed ({{ is a brace)"
    "a{name{page}|--name: '{' at 2 is not closed ({{ is a brace)"
    "p}|--name: '}' at 2 closes no field (}} is a brace)"
    "dir/{name}|--name: a name cannot hold '/': the PCX files go into one folder"
    "{name:3}|--name: {name:3} takes no width"
    "{page:x}|--name: {page:x}: the width is a number of digits from 1 to 9, as in {page:03}"
    "|--name: the name is empty"
)
for row in "${BAD_NAMES[@]}"; do
    template=${row%%|*}
    reason=${row#*|}
    run --convert --name "$template" -o "$WORK/names" "$WORK/three.pdf"
    expect_status 2 "--name '$template'"
    expect_lines "$STDERR" "--name '$template'" "rastrelle: $reason" "Try 'rastrelle --help' for more information."
done
run --convert --dcx --name '{name}{page}' "$WORK/three.pdf"
expect_status 2 "--dcx with {page}"
expect_grep "{page} has no place in it" "$STDERR" "--dcx with {page}"

# -- lists of files -------------------------------------------------------------------------
# Names with a newline, spaces and bytes that are not UTF-8, from find -print0.
mkdir -p "$WORK/odd" "$WORK/listed"
cp "$WORK/one.pdf" "$WORK/odd/two"$'\n'"lines.pdf"
cp "$WORK/one.pdf" "$WORK/odd/with  spaces .pdf"
cp "$WORK/one.pdf" "$WORK/odd/Old"$'\xe9'"letter.pdf"
(cd "$WORK/odd" && find . -name '*.pdf' -print0) >"$WORK/list0"
(cd "$WORK/odd" && env -u DISPLAY "$RASTRELLE" --convert -q -0 --files0-from - -o "$WORK/listed" \
    <"$WORK/list0" >"$STDOUT" 2>"$STDERR")
STATUS=$?
expect_status 0 "--files0-from -"
names=("two"$'\n'"lines" "with  spaces " "Old"$'\xe9'"letter")
for name in "${names[@]}"; do
    cmp -s "$WORK/listed/$name-001.pcx" "$WORK/tree/top-001.pcx" ||
        failed "--files0-from: $(printf %q "$name") not converted"
done
for name in "${names[@]}"; do printf '%s\0' "$WORK/listed/$name-001.pcx"; done | sort -z >"$WORK/expected0"
sort -z "$STDOUT" | cmp -s - "$WORK/expected0" ||
    failed "--files0-from -: listed $(tr '\0' '|' <"$STDOUT" | od -c | head -5)"
# A list of lines, from a file: an empty line, a missing file and a folder are each told on
# one line, the rest converted; the run fails.
rm -rf "$WORK/listed" && mkdir "$WORK/listed"
printf '%s\n' "$WORK/three.pdf" "" "$WORK/missing.pdf" "$WORK/in" "$WORK/one.pdf" >"$WORK/list"
run --convert -q --files-from "$WORK/list" -o "$WORK/listed"
expect_status 1 "--files-from with problems"
expect_same_lines "$STDERR" "--files-from with problems" \
    "rastrelle: $WORK/list:2: an empty entry names no file" \
    "rastrelle: $WORK/list:4: $WORK/in is a folder; a list names files (a folder on the command line is searched)" \
    "rastrelle: $WORK/missing.pdf: no such file"
expect_same_lines "$STDOUT" "--files-from with problems" "$WORK/listed/three-001.pcx" \
    "$WORK/listed/three-002.pcx" "$WORK/listed/three-003.pcx" "$WORK/listed/one-001.pcx"
# A list from standard input, relative names, with files named as well.
rm -rf "$WORK/listed" && mkdir "$WORK/listed"
(cd "$WORK" && printf 'one.pdf\n' | env -u DISPLAY "$RASTRELLE" --convert -q --files-from - \
    -o "$WORK/listed" three.pdf >"$STDOUT" 2>"$STDERR")
STATUS=$?
expect_status 0 "--files-from - and a file"
[ "$(wc -l <"$STDOUT")" = 4 ] || failed "--files-from - and a file: $(cat "$STDOUT")"
run --convert --files-from "$WORK/no-list" -o "$WORK/listed"
expect_status 2 "--files-from a missing list"
expect_lines "$STDERR" "--files-from a missing list" \
    "rastrelle: cannot read the list '$WORK/no-list': No such file or directory"

# -- pipes ----------------------------------------------------------------------------------
mkdir -p "$WORK/named-out"
# method | options | the file written by name
PIPES=(
    "gs|--first-page|three-001.pcx"
    "acrobat|-f 2 -l 2 --mono|three_Page_0002.pcx"
    "gflax|--dcx|three.dcx"
    "bw|--dcx -r 100|three.dcx"
)
for row in "${PIPES[@]}"; do
    IFS='|' read -r method options file <<<"$row"
    rm -rf "$WORK/named-out" && mkdir "$WORK/named-out"
    # shellcheck disable=SC2086 # the options are meant to split
    run --convert -q -m "$method" $options -o "$WORK/named-out" "$WORK/three.pdf"
    # shellcheck disable=SC2086
    env -u DISPLAY "$RASTRELLE" --convert -m "$method" $options - -o - <"$WORK/three.pdf" \
        >"$WORK/piped" 2>"$STDERR"
    STATUS=$?
    expect_status 0 "pipe, $method $options"
    cmp -s "$WORK/piped" "$WORK/named-out/$file" ||
        failed "pipe, $method $options: standard output is not $file"
    expect_grep "[1/1] -: " "$STDERR" "pipe, $method $options: progress on standard error"
done
# A PDF from standard input written by name, into the current folder without --out.
mkdir -p "$WORK/here" && rm -rf "$WORK/here"/*
(cd "$WORK/here" && env -u DISPLAY "$RASTRELLE" --convert -q - <"$WORK/one.pdf" >"$STDOUT" 2>"$STDERR")
expect_lines "$STDOUT" "'-' without --out" "$WORK/here/stdin-001.pcx"
# Refused before anything is rendered: more than one file for standard output.
# arguments | the reason
REFUSED=(
    "@W@/three.pdf|rastrelle: -o - writes one file to standard output, and @W@/three.pdf makes 3 PCX files (pages 1 to 3); choose one page (--from N --to N, --first-page) or use --dcx"
    "--dcx @W@/one.pdf @W@/three.pdf|rastrelle: -o - writes one file to standard output, and 2 documents were given"
    "-|rastrelle: -o - writes one file to standard output, and standard input makes 3 PCX files (pages 1 to 3); choose one page (--from N --to N, --first-page) or use --dcx"
)
for row in "${REFUSED[@]}"; do
    IFS='|' read -r arguments reason <<<"$row"
    arguments=${arguments//@W@/$WORK}
    rm -f "$WORK/gs-started"
    # shellcheck disable=SC2086 # the arguments are meant to split
    env -u DISPLAY "$RASTRELLE" --convert $arguments -o - <"$WORK/three.pdf" >"$WORK/piped" 2>"$STDERR"
    STATUS=$?
    expect_status 2 "-o - refused: $arguments"
    expect_lines "$STDERR" "-o - refused: $arguments" "${reason//@W@/$WORK}"
    [ -s "$WORK/piped" ] && failed "-o - refused: $arguments: something was written"
done
# Standard input that is no PDF: that document fails with its reason, the batch goes on.
echo "not a pdf" | env -u DISPLAY "$RASTRELLE" --convert -q -o "$WORK/listed" - "$WORK/one.pdf" \
    >"$STDOUT" 2>"$STDERR"
STATUS=$?
expect_status 1 "standard input no PDF"
expect_lines "$STDERR" "standard input no PDF" "rastrelle: -: not a PDF or damaged"
expect_lines "$STDOUT" "standard input no PDF: the rest converted" "$WORK/listed/one-001.pcx"

# -- wrong command lines: one line, exit 2 ---------------------------------------------------
# arguments | the reason
WRONG=(
    "--keep-tree @W@/in|--keep-tree needs --out DIR: the tree is kept under it"
    "--keep-tree -o - @W@/one.pdf|--keep-tree needs --out DIR, not standard output"
    "- - |'-' (standard input) is given twice; it can be read once"
    "--files-from - -|standard input cannot be both a document ('-') and the list of documents (--files-from -)"
    "--files-from @W@/list --files0-from @W@/list0|choose one of --files-from and --files0-from"
)
for row in "${WRONG[@]}"; do
    IFS='|' read -r arguments reason <<<"$row"
    # shellcheck disable=SC2086 # the arguments are meant to split
    run --convert ${arguments//@W@/$WORK} </dev/null
    expect_status 2 "wrong: $arguments"
    expect_lines "$STDERR" "wrong: $arguments" "rastrelle: $reason" "Try 'rastrelle --help' for more information."
done

# -- --skip-existing never skips what is not done ------------------------------------------
mkdir -p "$WORK/skip"
run --convert -q -o "$WORK/skip" "$WORK/three.pdf"
cp "$WORK/skip/three-002.pcx" "$WORK/page2.pcx"
# what | how the file is spoiled | the file
SPOILED=(
    "older than its document|touch -d '2001-01-01' @F@|three-002.pcx"
    "cut short by a byte|truncate -s -1 @F@|three-003.pcx"
    "cut inside its header|truncate -s 100 @F@|three-001.pcx"
    "no PCX file|echo text >@F@|three-002.pcx"
    "another kind (1 bit)|cp @W@/mono.pcx @F@|three-001.pcx"
)
run --convert -q --mono -o "$WORK/names" "$WORK/one.pdf" && cp "$WORK/names/one-001.pcx" "$WORK/mono.pcx"
for row in "${SPOILED[@]}"; do
    IFS='|' read -r what how file <<<"$row"
    run --convert -q -o "$WORK/skip" "$WORK/three.pdf"
    cp -p "$WORK/skip/$file" "$WORK/whole.pcx"
    how=${how//@F@/\"$WORK/skip/$file\"}
    eval "${how//@W@/$WORK}"
    run --convert -q --skip-existing -o "$WORK/skip" "$WORK/three.pdf"
    expect_status 0 "skip: $what"
    expect_lines "$STDOUT" "skip: $what: written again, alone" "$WORK/skip/$file"
    cmp -s "$WORK/skip/$file" "$WORK/whole.pcx" || failed "skip: $what: not the page it was"
done
# A DCX file cut short, or holding fewer pages, is made again.
run --convert -q --dcx -o "$WORK/skip" "$WORK/three.pdf"
cp "$WORK/skip/three.dcx" "$WORK/whole.dcx"
truncate -s -1 "$WORK/skip/three.dcx"
run --convert -q --dcx --skip-existing -o "$WORK/skip" "$WORK/three.pdf"
expect_lines "$STDOUT" "skip: a DCX file cut short" "$WORK/skip/three.dcx"
cmp -s "$WORK/skip/three.dcx" "$WORK/whole.dcx" || failed "skip: a DCX file cut short: not made again"
run --convert -q --dcx -f 2 -o "$WORK/skip" "$WORK/three.pdf"
run --convert -q --dcx --skip-existing -o "$WORK/skip" "$WORK/three.pdf"
expect_lines "$STDOUT" "skip: a DCX file of fewer pages" "$WORK/skip/three.dcx"
cmp -s "$WORK/skip/three.dcx" "$WORK/whole.dcx" || failed "skip: a DCX file of fewer pages: not made again"

finish
