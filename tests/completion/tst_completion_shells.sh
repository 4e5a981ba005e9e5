#!/bin/bash
# The program's completions, as built, in the shells' real completion: an interactive bash
# (bash-completion loaded) and zsh (compinit) on a terminal, a partial command line typed
# with Tab and run. What the command receives is what the completed line gives when run,
# whatever the names hold. The words bash offers for a value are read from the completion
# function as readline calls it.
#     tst_completion_shells.sh BUILD/completions
set -u
COMPLETIONS=$(cd "$1" && pwd)
SCRIPT=$COMPLETIONS/rastrelle
PTY_RUN=$(cd "$(dirname "$0")/../cli" && pwd)/pty_run.py
BASH_COMPLETION=/usr/share/bash-completion/bash_completion
[ -r "$BASH_COMPLETION" ] || { echo "SKIP: bash-completion is not installed (scripts/setup.sh)"; exit 77; }
WORK=$(mktemp -d)
# The system's Python: one found first on the PATH may start far more slowly.
PY=python3
[ -x /usr/bin/python3 ] && PY=/usr/bin/python3
trap 'rm -rf "$WORK"' EXIT
FAILURES=0
failed() {
    echo "FAIL: $*" >&2
    FAILURES=$((FAILURES + 1))
}

mkdir "$WORK/files" && cd "$WORK/files" || exit 1
mkdir "my docs" "$(printf 'Old\351letters')" folder.pdf
touch Scan.PDF Scan.txt report.Pdf notes.txt "my docs/inside.pdf"
# The command completed: it writes the arguments it was given, each ended by NUL.
cat >"$WORK/rc" <<EOF
source $BASH_COMPLETION
source $SCRIPT
rastrelle() { printf '%s\0' "\$@" >"$WORK/received"; }
PS1='$ '
EOF

mkdir "$WORK/zsh"
cat >"$WORK/zsh/.zshrc" <<EOF
fpath=($COMPLETIONS \$fpath)
autoload -Uz compinit && compinit -u -D
rastrelle() { printf '%s\0' "\$@" >"$WORK/received"; }
PS1='$ '
EOF

# Types LINE (Tab completes, \n runs it) into a fresh interactive SHELL; leaves
# $WORK/received.
type_line() { # shell, line
    rm -f "$WORK/received"
    local shell=(bash --noprofile --rcfile "$WORK/rc" -i)
    [ "$1" = zsh ] && shell=(env ZDOTDIR="$WORK/zsh" zsh -i)
    INPUTRC=/dev/null HISTFILE=/dev/null "$PY" "$PTY_RUN" "$WORK/screen" \
        --type "$2"'\nexit\n' -- "${shell[@]}" >/dev/null 2>&1
}

# what | typed | the arguments the command gets, separated by ";"
CASES=(
    "an option begun|rastrelle --conv\t x.pdf|--convert;x.pdf"
    "a method begun|rastrelle --convert -m acr\t x.pdf|--convert;-m;acrobat;x.pdf"
    "a document ending in .PDF|rastrelle --convert Sc\t|--convert;Scan.PDF"
    "a document ending in .Pdf|rastrelle --convert rep\t|--convert;report.Pdf"
    "a folder with a space|rastrelle --convert my\t|--convert;my docs/"
    "a document inside it|rastrelle --convert my\tin\t|--convert;my docs/inside.pdf"
    "a folder for --out|rastrelle --convert -o my\t Scan.PDF|--convert;-o;my docs/;Scan.PDF"
    "a folder that is not UTF-8|rastrelle --convert Old\t|--convert;$(printf 'Old\351letters/')"
)
# zsh takes the slash after a folder off when the line is run: the folder is the same.
for shell in bash zsh; do
    for row in "${CASES[@]}"; do
        IFS='|' read -r what typed expected <<<"$row"
        IFS=';' read -ra arguments <<<"$expected"
        type_line "$shell" "$typed"
        want=$(printf '%s\0' "${arguments[@]%/}" | od -An -c)
        got=$(tr '\0' '\n' <"$WORK/received" 2>/dev/null | sed 's#/$##' | tr '\n' '\0' | od -An -c)
        [ "$got" = "$want" ] ||
            failed "$shell, $what: typed '$typed', the command got [$got], expected [$want]"
    done

    # Each argument a completed folder gave names what is there.
    type_line "$shell" 'rastrelle --convert Old\t'
    while IFS= read -r -d '' argument; do
        [ "$argument" = --convert ] || [ -d "$argument" ] ||
            failed "$shell: completed to '$argument', which is no folder"
    done <"$WORK/received"
done

# The words offered (readline shows each once).
offers() { # the command line up to the cursor
    bash -c 'source "$1"; source "$2"
        read -ra COMP_WORDS <<<"$3"; [[ $3 == *" " ]] && COMP_WORDS+=("")
        COMP_LINE=$3 COMP_POINT=${#3} COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMPREPLY=()
        _rastrelle rastrelle "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"' bash "$BASH_COMPLETION" "$SCRIPT" "$1" | sort -u | tr '\n' ' '
}
check_offers() { # what, line, expected (sorted, space-separated)
    local got
    got=$(offers "$2")
    [ "$got" = "$3 " ] || failed "$1: '$2' offered [$got], expected [$3]"
}
check_offers "methods" "rastrelle --convert -m " "acrobat bw gflax gs"
check_offers "methods, long form" "rastrelle --convert --method g" "gflax gs"
check_offers "palette sizes" "rastrelle --convert --colors " "16 2 256"
check_offers "options" "rastrelle --conv" "--convert"
check_offers "nothing for a number" "rastrelle --convert -r " ""
check_offers "no hidden option" "rastrelle --wor" ""
check_offers "documents and folders" "rastrelle --convert " \
    "$(printf 'Old\351letters') Scan.PDF folder.pdf my docs report.Pdf"

if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES failure(s)" >&2
    exit 1
fi
echo "all passed"
