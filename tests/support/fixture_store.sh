# shellcheck shell=bash
# Fixtures and references the shell suites make with other programs (PDF documents from
# PostScript, images from ImageMagick, Ghostscript's and poppler's renderings of a page)
# come out the same in every suite and in both halves of scripts/test.sh: the script names
# a folder of its own in RASTRELLE_TEST_FIXTURES, and what one suite made there under a key
# that holds everything it is made from, the next one copies. Nothing the program under
# test writes is kept there. Without the folder (a suite run on its own), everything is made
# as usual; a user who can only read it (the unprivileged runs) takes what is there and
# keeps nothing.

# made_once KEY FILE... -- COMMAND [ARG]...
# Runs COMMAND, which makes the FILEs, or copies them from the store when a run of the same
# KEY (and, for a shell function, the same function) made them before; keeps what it made.
# Fails as COMMAND does.
made_once() {
    local key=$1 files=() store=${RASTRELLE_TEST_FIXTURES:-}
    shift
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        files+=("$1")
        shift
    done
    shift
    if [ -z "$store" ] || [ ! -r "$store" ]; then
        "$@"
        return
    fi
    local entry i f
    # A shell function's own text is part of what the files are made from.
    if declare -F "$1" >/dev/null; then
        key+=$'\n'$(declare -f "$1")
    fi
    entry=$(sha256sum <<<"$key")
    entry=$store/${entry%% *}
    if [ -d "$entry" ]; then
        i=0
        for f in "${files[@]}"; do
            cp "$entry/$i" "$f" || return
            i=$((i + 1))
        done
        return 0
    fi
    "$@" || return
    [ -w "$store" ] || return 0
    # Filled aside and renamed into place: suites side by side see it whole or not at all.
    local new
    new=$(mktemp -d "$store/new.XXXXXX") && chmod 755 "$new" || return 0
    i=0
    for f in "${files[@]}"; do
        cp "$f" "$new/$i" || { rm -rf "$new"; return 0; }
        i=$((i + 1))
    done
    mv -T "$new" "$entry" 2>/dev/null || rm -rf "$new"
    return 0
}

# pdf_from_postscript PDF [GS OPTION]...
# The PDF Ghostscript makes of the PostScript program on standard input.
pdf_from_postscript() {
    local pdf=$1 program
    shift
    program=$(cat)
    made_once "pdfwrite $* $program" "$pdf" -- \
        gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite "$@" -sOutputFile="$pdf" - \
        <<<"$program" >/dev/null
}
