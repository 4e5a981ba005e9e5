#!/bin/bash
# The Debian package, built, installed and removed for real: scripts/package.sh builds it,
# lintian finds no error or warning in it, apt-get installs it over an older version of
# itself, the installed program (and nothing of the build or the checkout) converts a
# document with every method, its manual page and completions are where man and the
# shells look, and purging it leaves nothing of it in /usr, and the user's settings alone.
# The build folders lie inside the checkout. It changes the machine's /usr: only for root (or sudo without a password), and skipped
# when a rastrelle package is installed already.
#     tst_package_install.sh SOURCE_DIR
set -u
SOURCE=$(cd "$1" && pwd)
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || { echo "SKIP: installing a package needs root or sudo"; exit 77; }
    as_root=(sudo -n)
fi
if dpkg-query -W -f='${Status}' rastrelle 2>/dev/null | grep -q installed; then
    echo "SKIP: a rastrelle package is installed on this machine; it is left alone"
    exit 77
fi
# The conversions' helpers: PDF fixtures, the PCX checks, failed(), finish().
source "$SOURCE/tests/cli/cli_common.sh" /usr/bin/rastrelle
apt_get() {
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get -y -q -o DPkg::Lock::Timeout=600 "$@" >>"$WORK/apt.log" 2>&1 ||
        failed "apt-get $*: $(tail -5 "$WORK/apt.log")"
}
INSTALLED=0
trap '[ "$INSTALLED" = 1 ] && apt_get purge rastrelle; chmod -R u+w "$WORK"; rm -rf "$WORK"' EXIT

# --- The package and what lintian says of it.
deb=$(bash "$SOURCE/scripts/package.sh" "$WORK/deb" 2>"$WORK/build.log" | tail -1)
[ -f "$deb" ] || { echo "FAIL: no package was built: $(tail -20 "$WORK/build.log")" >&2; exit 1; }
case $(basename "$deb") in
rastrelle_*_"$(dpkg --print-architecture)".deb) ;;
*) failed "the package is named $(basename "$deb")" ;;
esac
lintian --fail-on error,warning "$deb" >"$WORK/lintian.txt" 2>&1 ||
    failed "lintian: $(grep -v 'root privileges' "$WORK/lintian.txt")"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6widgets6 libpoppler-qt6-3 libjpeg62-turbo libimagequant0; do
    [[ $depends == *"$library "* ]] || failed "Depends does not name $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = ghostscript ] || failed "Ghostscript is not recommended"
# Nothing but /usr, and no script of its own that could reach into a home folder.
dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '^\./usr/' | grep -v '^\./$' >"$WORK/outside.txt" &&
    failed "files outside /usr: $(cat "$WORK/outside.txt")"
controls=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -v '^\./$' | sort | tr '\n' ' ')
[ "$controls" = "./control ./md5sums " ] || failed "maintainer scripts in the package: $controls"

# --- An older version of it, with a file the newer one no longer has.
older=$WORK/older
dpkg-deb -R "$deb" "$older"
sed -i 's/^Version: .*/Version: 0.9.0/' "$older/DEBIAN/control"
echo "left by 0.9.0" >"$older/usr/lib/rastrelle/obsolete.txt"
dpkg-deb --root-owner-group -b "$older" "$WORK/rastrelle_0.9.0.deb" >/dev/null
INSTALLED=1
apt_get install "$WORK/rastrelle_0.9.0.deb"
[ "$(dpkg-query -W -f='${Version}' rastrelle)" = 0.9.0 ] || failed "0.9.0 was not installed"
# The user's settings, which no version touches.
mkdir -p "$WORK/home/.config/Kestrune"
echo "[Rastrelle]" >"$WORK/home/.config/Kestrune/Kestrune.conf"
settings_before=$(cat "$WORK/home/.config/Kestrune/Kestrune.conf")

# --- The package installed over it: upgraded in place.
apt_get install "$deb"
version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-query -W -f='${Version}' rastrelle)" = "$version" ] || failed "$version did not replace 0.9.0"
[ -e /usr/lib/rastrelle/obsolete.txt ] && failed "the upgrade left a file of the older version"
dpkg -L rastrelle >"$WORK/files.txt"
while read -r path; do
    [ -e "$path" ] || [ -L "$path" ] || failed "listed by dpkg but not there: $path"
done <"$WORK/files.txt"
[ "$(readlink -f /usr/bin/rastrelle)" = /usr/lib/rastrelle/rastrelle ] ||
    failed "/usr/bin/rastrelle leads to $(readlink -f /usr/bin/rastrelle)"
[ "$(dpkg -S /usr/lib/rastrelle/rastrelle | cut -d: -f1)" = rastrelle ] ||
    failed "the program in /usr/lib/rastrelle is not the package's"

# --- The installed program converts a document of three pages with every method. It runs
# under strace: the program started is /usr/bin's, and nothing it opens or starts lies in
# the checkout or a build folder.
make_pdf "$WORK/doc.pdf" 3
cd "$WORK" || exit 1
for row in "gs|doc-00%d.pcx|colour" "bw|doc-00%d.pcx|bw" "acrobat|doc_Page_000%d.pcx|poppler" \
    "gflax|doc%d.pcx|poppler"; do
    IFS='|' read -r method pattern kind <<<"$row"
    rm -rf "$WORK/out" && mkdir "$WORK/out"
    env -u DISPLAY -u WAYLAND_DISPLAY HOME="$WORK/home" strace -f -qq -o "$WORK/trace.txt" \
        -e trace=execve,open,openat /usr/bin/rastrelle --convert -q -m "$method" -o "$WORK/out" \
        "$WORK/doc.pdf" >"$STDOUT" 2>"$STDERR"
    STATUS=$?
    expect_status 0 "-m $method"
    [ "$(ls "$WORK/out" | wc -l)" = 3 ] || failed "-m $method wrote $(ls "$WORK/out" | tr '\n' ' ')"
    for page in 1 2 3; do
        # shellcheck disable=SC2059 # the pattern is the method's name for a page
        pcx=$WORK/out/$(printf "$pattern" "$page")
        is_pcx "$pcx" || { failed "-m $method: $pcx is no PCX file"; continue; }
        expect_page "-m $method, page $page" "$pcx" "$WORK/doc.pdf" "$page" 144 "$kind"
    done
    head -1 "$WORK/trace.txt" | grep -q 'execve("/usr/bin/rastrelle"' ||
        failed "-m $method: the program started was not /usr/bin/rastrelle: $(head -1 "$WORK/trace.txt")"
    grep -F "$SOURCE" "$WORK/trace.txt" >"$WORK/touched.txt" &&
        failed "-m $method reached into the checkout: $(head -3 "$WORK/touched.txt")"
    if [ "$method" = gs ]; then
        # The script is copied from the program's folder into the run's working folder.
        grep -q 'open.*"/usr/lib/rastrelle/ps/pdf2tiff.sh"' "$WORK/trace.txt" ||
            failed "-m gs did not take the installed script"
        # The pixels of Ghostscript's own PCX of each page.
        for page in 1 2 3; do
            gs -q -dSAFER -dBATCH -dNOPAUSE -r144 -dFirstPage=$page -dLastPage=$page \
                -sDEVICE=pcx24b -sOutputFile="$WORK/gs-$page.pcx" "$WORK/doc.pdf"
            pcxtoppm "$WORK/gs-$page.pcx" >"$WORK/gs-$page.ppm" 2>/dev/null &&
                pcxtoppm "$WORK/out/doc-00$page.pcx" >"$WORK/got-$page.ppm" 2>/dev/null &&
                cmp -s "$WORK/gs-$page.ppm" "$WORK/got-$page.ppm" ||
                failed "-m gs page $page differs from Ghostscript's pcx24b"
        done
    fi
done

# --- Its version, manual page, desktop and AppStream entries and completions, where the
# system looks for them.
[ "$(/usr/bin/rastrelle --version | head -1)" = "rastrelle $version" ] ||
    failed "--version: $(/usr/bin/rastrelle --version 2>&1 | head -1)"
[ "$(man -w rastrelle 2>&1)" = /usr/share/man/man1/rastrelle.1.gz ] || failed "man -w: $(man -w rastrelle 2>&1)"
for entry in /usr/share/applications/*.desktop; do
    grep -q "^Exec=rastrelle" "$entry" || continue
    desktop-file-validate "$entry" >"$WORK/desktop.txt" 2>&1 || failed "$entry: $(cat "$WORK/desktop.txt")"
    metainfo=/usr/share/metainfo/$(basename "$entry" .desktop).metainfo.xml
    [ -f "$metainfo" ] || failed "no AppStream entry $metainfo for $entry"
    appstreamcli validate --no-net "$metainfo" >"$WORK/appstream.txt" 2>&1 ||
        failed "$metainfo: $(cat "$WORK/appstream.txt")"
done
[ -f "${metainfo:-}" ] || failed "no desktop entry starts rastrelle"
# The newest release the AppStream entry and the changelog name is this one.
grep -q "<release version=\"$version\"" "${metainfo:-/dev/null}" || failed "the AppStream entry has no release $version"
zcat /usr/share/doc/rastrelle/changelog.gz | head -1 | grep -qF "rastrelle ($version)" ||
    failed "the changelog does not start with $version"
bash -c 'source /usr/share/bash-completion/bash_completion; _completion_loader rastrelle
    complete -p rastrelle' 2>&1 | grep -q -- '-F _rastrelle rastrelle$' || failed "bash does not find the completion"
offered=$(HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_DATA_HOME=$WORK/home/.local \
    fish -c 'complete -C "rastrelle --conv"' 2>&1 | cut -f1)
[ "$offered" = --convert ] || failed "fish does not find the completion: $offered"
zsh -fc 'for d in $fpath; do [[ -f $d/_rastrelle ]] && exit 0; done; exit 1' ||
    failed "zsh does not find the completion"

# --- Purged: nothing of it left in /usr; the settings stay.
apt_get purge rastrelle
INSTALLED=0
dpkg-query -W -f='${Status}' rastrelle 2>/dev/null | grep -q installed && failed "still installed after purge"
while read -r path; do
    [ -e "$path" ] || [ -L "$path" ] || continue
    # A folder stays when other packages keep files in it.
    if [ -d "$path" ] && [ ! -L "$path" ] && { dpkg-query -S "$path" >/dev/null 2>&1 ||
        [ -n "$(ls -A "$path")" ]; }; then
        continue
    fi
    failed "left after purge: $path"
done <"$WORK/files.txt"
[ "$(cat "$WORK/home/.config/Kestrune/Kestrune.conf")" = "$settings_before" ] ||
    failed "the settings changed"
finish
