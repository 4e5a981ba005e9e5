#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Rastrelle need, when
# they are missing. With --fuzz, also what the converter's fuzzing harness needs.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  lld # links the many test programs in a fraction of ld's time
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libpoppler-qt6-dev libjpeg62-turbo-dev
  ghostscript imagemagick python3
  poppler-utils # pdftoppm: the tests compare the built-in renderers with poppler's own tool
  desktop-file-utils help2man
  util-linux # setpriv: the permission tests run once more unprivileged under root
  strace # the converter tests stop it at chosen system calls
  libimagequant-dev # the palette of --colors 256 and 16 (GPL-3.0-or-later, as Rastrelle)
  netpbm graphicsmagick python3-pil xloadimage pngquant # independent PCX readers in the tests
  # The package (scripts/package.sh) and its tests: built with CPack and dpkg-shlibdeps,
  # checked by lintian and appstreamcli, installed by apt, its manual page found by man,
  # its completions run in bash (with bash-completion), zsh and fish.
  dpkg-dev lintian appstream man-db bash-completion zsh fish
  libpoppler-private-dev # poppler's own interface: page boxes, rendering a box of the page
  qpdf # encrypted documents for the password tests
)
if [[ ${1:-} == --fuzz ]]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
