#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Idempotent: quiet when everything is there; uses sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  # The interface's translations: xgettext and msgfmt build and check them; the Japanese
  # locale and Qt's own Japanese texts for the tests and runs that speak Japanese.
  gettext locales qt6-translations-l10n
  qt6-base-dev libgl-dev libfontconfig-dev
  # The words of Japanese from ICU's dictionary (platform/qt/QtTextBoundaries.cpp).
  libicu-dev
  # Printing: the print dialog with its preview, and PDF files (qt6-base-dev builds with it).
  libqt6printsupport6
  libgtest-dev googletest
  fonts-dejavu-core fonts-dejavu-extra fonts-ipafont-gothic
  attr
  # setfacl and getfacl: Replix's tests set access control lists and compare with cp's.
  acl
  # A real display for the end-to-end runs, driven as a person would.
  xvfb openbox xdotool x11-utils xdg-utils libx11-dev xclip
  # The end-to-end runs set the diary's clock to the days around New Year.
  faketime
  # Japanese typed through fcitx5 and mozc, end to end (tests/e2e/fcitx5-e2e.sh).
  fcitx5 fcitx5-mozc fcitx5-frontend-qt6
  # Reading the programs as a screen reader does: the session bus and the AT-SPI bus.
  dbus-daemon at-spi2-core python3-pyatspi
  rsync xfsprogs
  # Two diaries kept in step by a real sync tool (tests/e2e/sync-two-machines-e2e.sh);
  # ImageMagick reads the colours off their windows.
  syncthing imagemagick
  # The benchmarks drive the programs on Xvfb as a person would and watch the screen.
  libxtst-dev libxdamage-dev
  # The days' digests are checked against the xxHash library's.
  libxxhash-dev
  # Checking exported pages with a strict parser, and printed pages (PDF) with poppler's
  # tools.
  libxml2-utils poppler-utils
  clang libclang-rt-dev clang-tidy
  # The icons rendered from their SVG; the installed desktop entry and metainfo checked
  # with the desktop's validators.
  librsvg2-bin desktop-file-utils appstream dpkg-dev man-db
  # The Debian packages built with debhelper and checked with lintian and
  # hardening-check (devscripts).
  debhelper lintian devscripts
  xvfb xdotool openbox python3
)

# The Japanese locale the tests and screenshots of the Japanese interface run under.
japanese_locale() {
  locale -a 2>/dev/null | grep -qix 'ja_JP.utf8' && return 0
  $sudo localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8
}

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
japanese_locale
