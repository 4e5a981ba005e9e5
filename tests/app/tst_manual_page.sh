#!/bin/bash
# The manual page as man shows it in a terminal of 80 columns: no markup left over, no line
# longer than the terminal, no warning from man or groff, its sections there, every option
# --help lists and every variable the installed renderer scripts read described.
#     tst_manual_page.sh BUILD/app/rastrelle.1 BUILD/bin/rastrelle SOURCE/appfiles
set -u
PAGE=$1 RASTRELLE=$2 APPFILES=$3
[ -f "$PAGE" ] || { echo "SKIP: no manual page (help2man is missing: scripts/setup.sh)"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FAILURES=0
failed() {
    echo "FAIL: $*" >&2
    FAILURES=$((FAILURES + 1))
}

LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -P cat -l "$PAGE" >"$WORK/page.txt" 2>"$WORK/warnings.txt" ||
    failed "man could not show the page"
[ -s "$WORK/warnings.txt" ] && failed "man or groff warned: $(cat "$WORK/warnings.txt")"
[ -s "$WORK/page.txt" ] || failed "man showed nothing"

# Markup that was not understood shows as a request at the start of a line, or as an
# escape sequence of troff.
grep -nE '^\s*\.[a-zA-Z]{1,2}\b|\\f[BIRP(]|\\-|\\\(|\\e|\\&' "$WORK/page.txt" >"$WORK/markup.txt" &&
    failed "markup left over: $(head -5 "$WORK/markup.txt")"
while IFS= read -r line; do
    failed "a line wider than 80 columns: '$line'"
done < <(LC_ALL=C.UTF-8 awk 'length($0) > 80' "$WORK/page.txt")

for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES EXAMPLES "SEE ALSO"; do
    grep -qx "$section" "$WORK/page.txt" || failed "no section $section"
done
# Text of one section, joined into one line.
section() { sed -n "/^$1\$/,/^[A-Z]/p" "$WORK/page.txt" | sed '1d;$d' | tr -s ' \n' '  '; }

# Every long option --help lists is described among the options.
section OPTIONS >"$WORK/options.txt"
env -u DISPLAY -u WAYLAND_DISPLAY "$RASTRELLE" --help |
    grep -oE '^  (-[^ ,]+, )*--[a-z0-9-]+' | grep -oE -- '--[a-z0-9-]+$' >"$WORK/long.txt"
[ -s "$WORK/long.txt" ] || failed "--help lists no options"
while read -r option; do
    grep -qF -- "$option" "$WORK/options.txt" || failed "OPTIONS does not describe $option"
done <"$WORK/long.txt"

# Every exit status, and every variable the program or its installed scripts read.
section "EXIT STATUS" >"$WORK/status.txt"
for status in 0 1 2 128+N 130 141 143; do
    [[ " $(cat "$WORK/status.txt") " == *" $status "* ]] || failed "EXIT STATUS does not name $status"
done
section ENVIRONMENT >"$WORK/environment.txt"
for variable in TEMP TMPDIR XDG_RUNTIME_DIR XDG_CACHE_HOME XDG_CONFIG_HOME \
    $(grep -ohE 'RASTRELLE_[A-Z_]+' "$APPFILES"/*/*.sh | sort -u); do
    grep -qw "$variable" "$WORK/environment.txt" || failed "ENVIRONMENT does not describe $variable"
done
section FILES | grep -qF "~/.config/Kestrune/Kestrune.conf" || failed "FILES does not name the settings"

if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES failure(s)" >&2
    exit 1
fi
echo "all passed"
