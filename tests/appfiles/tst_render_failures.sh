#!/bin/bash
# Feeds both renderer scripts documents they cannot render, and runs them
# without Ghostscript or with a Ghostscript that gives up half way.  Every
# time the script must exit non-zero, say why on stderr, leave no page
# image behind (not even one from an earlier run) and delete current.pdf.
#
#   tst_render_failures.sh APPFILES_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

appfiles=${1:?folder with ps/ and bw/}
need gs

fixtures=$(new_workdir)
logs=$(new_workdir)
make_three_page_pdf "$fixtures/good.pdf"

: > "$fixtures/empty.pdf"
size=$(wc -c < "$fixtures/good.pdf")
head -c $((size / 4)) "$fixtures/good.pdf" > "$fixtures/truncated.pdf"
printf 'Dear reader,\nthis is a letter, not a PDF.\n' > "$fixtures/text.pdf"
make_one_page_pdf "$fixtures/locked.pdf.tmp"
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOwnerPassword=o -sUserPassword=u \
   -sOutputFile="$fixtures/locked.pdf" "$fixtures/locked.pdf.tmp" || exit 1

# A PATH on which every program is found except gs.
nogs=$fixtures/nogs-bin
mkdir "$nogs"
IFS=: read -r -a path_dirs <<< "$PATH"
for dir in "${path_dirs[@]}"; do
    # names already linked from an earlier PATH folder are kept
    [ -d "$dir" ] && ln -s "$dir"/* "$nogs/" 2>/dev/null
done
rm -f "$nogs/gs"
if ! (PATH=$nogs; command -v rm && ! command -v gs) >/dev/null; then
    echo "could not build a PATH with everything but gs" >&2
    exit 1
fi

# A gs that writes two pages and then fails.
halfway=$fixtures/halfway-bin
mkdir "$halfway"
cat > "$halfway/gs" <<'SH'
#!/bin/bash
for arg in "$@"; do
    case $arg in -sOutputFile=*) pattern=${arg#-sOutputFile=} ;; esac
done
for n in 1 2; do
    printf -v file "$pattern" "$n"
    printf 'not a whole page' > "$file"
done
echo "Error: ran out of luck on page 3" >&2
exit 1
SH
chmod +x "$halfway/gs"

#        name       document               PATH
cases=(  "empty     $fixtures/empty.pdf     $PATH"
         "truncated $fixtures/truncated.pdf $PATH"
         "not-pdf   $fixtures/text.pdf      $PATH"
         "password  $fixtures/locked.pdf    $PATH"
         "no-gs     $fixtures/good.pdf      $nogs"
         "gs-fails  $fixtures/good.pdf      $halfway:$PATH" )

for mode in ps bw; do
    case $mode in
        ps) script=pdf2tiff.sh; stale=current00009.ppm ;;
        bw) script=convert.sh; stale=current/page00009.pbm ;;
    esac
    for row in "${cases[@]}"; do
        read -r name document path <<< "$row"
        what="$mode/$name"
        work=$(new_workdir)
        cp -R "$appfiles/$mode/." "$work/"
        cp "$document" "$work/current.pdf"
        mkdir -p "$work/current"
        echo stale > "$work/$stale"
        (cd "$work" && PATH=$path "./$script" </dev/null >"$logs/out" 2>"$logs/err")
        rc=$?
        [ "$rc" -ne 0 ] || fail "$what: exit status 0"
        [ -s "$logs/err" ] || fail "$what: nothing said on stderr"
        [ -e "$work/current.pdf" ] && fail "$what: current.pdf still there"
        left=$(cd "$work" && find . \( -name '*.pcx' -o -name '*.ppm' -o -name '*.pbm' -o -name '*.jpg' \) | sort | tr '\n' ' ')
        [ -z "$left" ] || fail "$what: page images left behind: $left"
        if [ "$name" = no-gs ]; then
            # 127, as a shell says for a missing program, lets Rastrelle tell
            # "install Ghostscript" apart from "this document is unreadable"
            [ "$rc" -eq 127 ] || fail "$what: exit status $rc, expected 127"
            grep -qi ghostscript "$logs/err" || fail "$what: the message does not mention Ghostscript: $(cat "$logs/err")"
        fi
    done
done

finish
