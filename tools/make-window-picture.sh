#!/usr/bin/env bash
# Takes the README's picture of the window (docs/window.png) as a user would see it on a
# first start: a few documents from the home folder's Documents listed, the Desktop as the
# output folder, the other options at their defaults.
#   tools/make-window-picture.sh [HOME_FOLDER]     (default /home/alex; needs a build)
# The home folder is created for the picture when it does not exist, and removed again.
# Needs xvfb-run, xdotool and ImageMagick's import (Debian: xvfb xdotool imagemagick).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program="$root/build/bin/rastrelle"
home=${1:-/home/alex}
[[ -x $program ]] || { echo "make-window-picture.sh: build first (scripts/build.sh)" >&2; exit 1; }
for tool in xvfb-run xdotool import; do
    command -v "$tool" >/dev/null || { echo "make-window-picture.sh: $tool is needed" >&2; exit 1; }
done

created=
if [[ ! -e $home ]]; then
    mkdir -p "$home"
    created=1
fi
cleanup() { if [[ -n $created ]]; then rm -rf "$home"; fi; }
trap cleanup EXIT

documents="$home/Documents"
mkdir -p "$documents" "$home/Desktop"
samples="$root/appfiles/Samples"
cp "$samples/Letter.pdf" "$documents/Letter to the tenants.pdf"
cp "$samples/Brochure.pdf" "$documents/Summer brochure.pdf"
cp "$samples/Chart.pdf" "$documents/Sales chart 2026.pdf"
cp "$samples/FloorPlan.pdf" "$documents/Floor plan, ground floor.pdf"

# A first start: no settings yet, so the Desktop is the output folder.
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DESKTOP_DIR="$home/Desktop"
rm -rf "$XDG_CONFIG_HOME"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$1" "$2"/*.pdf &
    program=$!
    for _ in $(seq 50); do
        window=$(xdotool search --name "^Rastrelle" 2>/dev/null | head -n 1) && [[ -n $window ]] && break
        sleep 0.2
    done
    sleep 1
    import -window "$window" "$3"
    kill "$program"
' picture "$program" "$documents" "$root/docs/window.png"
echo "docs/window.png written"
