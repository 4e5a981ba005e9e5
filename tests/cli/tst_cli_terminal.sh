#!/bin/bash
# On a terminal, where standard output and standard error are the same screen: the paths
# never share a line with the progress line, and Ctrl-C leaves one last line that says what
# was written, ended by a newline, with "stopped" said once however many workers ran.
source "$(dirname "$0")/cli_common.sh"
HERE=$(cd "$(dirname "$0")" && pwd)
SCREEN=$WORK/screen.txt

make_pdf "$WORK/doc.pdf" 3
pdf_from_postscript "$WORK/long.pdf" <<'PS'
<< /PageSize [595 842] >> setpagedevice
/Times-Roman findfont 11 scalefont setfont
1 1 300 { pop 0 1 50 { 14 mul 60 exch moveto (Line after line of text to render) show } for showpage } for
PS
cp "$WORK/long.pdf" "$WORK/long2.pdf"

# Runs the program on a terminal; leaves STATUS and the lines the terminal shows in $SHOWN.
on_terminal() { # [--ctrl-c-after FOLDER COUNT] -- arguments...
    local watch=()
    if [ "$1" = --ctrl-c-after ]; then
        watch=("$1" "$2" "$3")
        shift 3
    fi
    shift # --
    "$PY" "$HERE/pty_run.py" "$SCREEN" "${watch[@]}" -- \
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$RASTRELLE" "$@"
    STATUS=$?
    SHOWN=$("$PY" "$HERE/terminal_lines.py" "$SCREEN")
}

# -- paths and the progress line ------------------------------------------------------------
mkdir "$WORK/o"
on_terminal -- --convert -r 40 -o "$WORK/o" "$WORK/doc.pdf"
expect_status 0 "paths on a terminal"
for page in 001 002 003; do
    grep -qxF "$WORK/o/doc-$page.pcx" <<<"$SHOWN" ||
        failed "paths on a terminal: $WORK/o/doc-$page.pcx not on a line of its own: [$SHOWN]"
done
grep -F ".pcx" <<<"$SHOWN" | grep -vqx "$WORK/o/doc-00[123].pcx" &&
    failed "paths on a terminal: a path shares a line: [$SHOWN]"
grep -qF "<no newline at the end>" <<<"$SHOWN" && failed "paths on a terminal: last line left open"

# -- Ctrl-C, with one worker and with two -----------------------------------------------------
for jobs in 1 2; do
    what="Ctrl-C with --jobs $jobs"
    out=$WORK/stop$jobs
    mkdir "$out"
    files=("$WORK/long.pdf")
    [ "$jobs" = 2 ] && files+=("$WORK/long2.pdf")
    on_terminal --ctrl-c-after "$out" 4 -- --convert -j "$jobs" -r 30 -o "$out" "${files[@]}"
    expect_status 130 "$what"
    written=$(find "$out" -name '*.pcx' | wc -l)
    [ "$(grep -c "stopped" <<<"$SHOWN")" = 1 ] || failed "$what: \"stopped\" not said once: [$SHOWN]"
    last=$(tail -n 1 <<<"$SHOWN")
    expected="rastrelle: stopped: $written PCX files written, 0 of ${#files[@]} file"
    [[ $last == "$expected"* ]] || failed "$what: last line [$last], expected [$expected...]"
    [[ $last == *" not or only in part" ]] || failed "$what: last line [$last] says nothing of the rest"
done

finish
