#!/usr/bin/env bash
# The Debian packages as a user gets them, end to end: builds plenna-diary and replix
# with scripts/build-debian-packages.sh, checks them with lintian (pedantic, no error
# and no warning), checks what each holds and depends on, installs both with
# `apt-get install ./....deb`, checks the installed programs' hardening, versions and
# that they carry nothing of the build tree, starts the installed diary from its
# desktop entry's Exec line under Xvfb and openbox, types, quits with Ctrl+Q and "Yes"
# and finds the text in the year file of the temporary home, starts it again under
# ja_JP.UTF-8 and finds its week window named in Japanese, copies a small tree with
# the installed Replix, then removes both packages and checks that nothing of them is
# left and the system holds the packages it held before.
# Usage: debian-packages-smoke.sh. Needs root (or sudo without a password), as it
# installs; refuses to run where either package is installed already. DEB_BUILD_OPTIONS
# is passed to the build (CI gives "nocheck": its tests have run). KEEP=1 keeps the work
# folder (the packages, the build's log, a screenshot of the diary).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here="$root/tests/install"
. "$root/tests/e2e/lib/x-session.sh"
x_session_need dpkg-buildpackage dpkg-parsechangelog lintian hardening-check apt-get \
  Xvfb openbox xprop xdotool getfattr setfattr

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null || ! sudo -n true 2>/dev/null; then
    echo "SKIPPED: installing the packages needs root or sudo without a password"
    exit 77
  fi
  sudo=(sudo -n)
fi
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=300)

packages=(plenna-diary replix)
for package in "${packages[@]}"; do
  if dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qv '^not-installed$'; then
    echo "FAILED: $package is installed on this machine already; this test would remove it"
    exit 1
  fi
done

work=$(mktemp -d /tmp/pn-debian-smoke-XXXXXX)
out="$work/out"
installed=0
diary=""
cleanup() {
  if [ -n "$diary" ]; then
    kill -9 "$diary" 2>/dev/null || true
    wait "$diary" 2>/dev/null || true
  fi
  x_session_stop
  if [ "$installed" = 1 ]; then
    "${apt[@]}" purge "${packages[@]}" >/dev/null 2>&1 || true
  fi
  [ "${KEEP:-}" = 1 ] && echo "The work folder is kept: $work" || rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $* (line ${BASH_LINENO[0]:-?})"
  [ -f "$work/diary.log" ] && tail -n 5 "$work/diary.log" | sed 's/^/  diary: /'
  exit 1
}
started=$SECONDS
step() { echo "== $* ($((SECONDS - started)) s)"; }

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)

step "Building the packages (DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-})"
KEEP=1 "$root/scripts/build-debian-packages.sh" "$out" | sed 's/^/  /'
src="$out/src"
diary_deb="$out/plenna-diary_${version}_$(dpkg --print-architecture).deb"
replix_deb="$out/replix_${version}_$(dpkg --print-architecture).deb"
[ -f "$diary_deb" ] && [ -f "$replix_deb" ] || fail "the packages are not named after $version"

step "lintian --pedantic"
status=0
lintian --pedantic --info --display-experimental --fail-on error,warning "$out"/*.changes \
  >"$work/lintian.log" 2>&1 || status=$?
grep -v 'running with root privileges' "$work/lintian.log" | sed 's/^/  /' || echo "  no tags"
[ "$status" -eq 0 ] || fail "lintian found errors or warnings"

step "What each package holds and depends on"
# installed-files.txt is what an installation puts under its prefix; each package holds
# its part of it under /usr, the manual pages compressed, with its changelog and
# copyright. Replix's files are those named after it.
package_files() { # DEB
  dpkg-deb -c "$1" | awk '$1 ~ /^[-l]/ {
      path = substr($6, 3); if ($1 ~ /^l/) path = path " -> " $8; print path }' | sort
}
expected_files() { # PACKAGE
  local select=-v
  [ "$1" = replix ] && select=""
  { grep -v '^#' "$here/installed-files.txt" | grep $select -i 'replix' |
      sed -E 's|^|usr/|; s|(man/man1/[^ ]*\.1)|\1.gz|; s|( -> [^ ]*\.1)$|\1.gz|'
    printf 'usr/share/doc/%s/%s\n' "$1" changelog.gz "$1" copyright; } | sort
}
for package in "${packages[@]}"; do
  deb="$out/${package}_${version}_$(dpkg --print-architecture).deb"
  if ! diff <(expected_files "$package") <(package_files "$deb") >"$work/files.diff"; then
    cat "$work/files.diff"
    fail "$package holds other files than expected (< expected, > packaged)"
  fi
  [ "$(dpkg-deb -c "$deb" | awk '{ print $2 }' | sort -u)" = root/root ] ||
    fail "$package has files not owned by root"
  echo "  $package: $(package_files "$deb" | wc -l) files and links;" \
    "Depends: $(dpkg-deb -f "$deb" Depends)"
done
replix_depends=$(dpkg-deb -f "$replix_deb" Depends)
[[ $replix_depends =~ ^libc6(\ \([^\)]*\))?$ ]] ||
  fail "replix depends on more than the C library: $replix_depends"
[[ ", $(dpkg-deb -f "$diary_deb" Depends)," == *", libqt6widgets6 ("* ]] ||
  fail "plenna-diary does not depend on Qt's widgets"

# What the installation changes, to compare with after the removal.
snapshot() { # FILE
  { dpkg-query -W -f='${binary:Package} ${db:Status-Status}\n'
    find /usr/bin /usr/share/applications /usr/share/icons/hicolor /usr/share/metainfo \
      /usr/share/man/man1 /usr/share/doc /usr/share/plenna-diary /usr/share/locale/ja/LC_MESSAGES \
      /var/lib/dpkg/info \
      -maxdepth 4 2>/dev/null || true; } | sort >"$1"
}
snapshot "$work/before.txt"

step "apt-get install ./plenna-diary_${version}_*.deb ./replix_${version}_*.deb"
installed=1
"${apt[@]}" install --no-install-recommends "$diary_deb" "$replix_deb" >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log"
  fail "apt-get install"
}
grep -A 1 -E '^The following NEW' "$work/apt.log" | sed 's/^/  /'
grep -E '^Setting up' "$work/apt.log" | sed 's/^/  /'

step "hardening-check"
# Control flow protection is not asked for: Debian 12's C start files are not marked
# for it, so no program built there has it (hardening-check /usr/bin/ls says the same).
status=0
hardening-check --nocfprotection /usr/bin/PlennaDiary /usr/bin/Replix >"$work/hardening.log" ||
  status=$?
sed 's/^/  /' "$work/hardening.log"
[ "$status" -eq 0 ] || fail "hardening-check"

step "Versions, and nothing of the build tree in the programs"
[ "$(plenna-diary --version)" = "PlennaDiary $version" ] ||
  fail "plenna-diary --version says '$(plenna-diary --version)', the package $version"
[ "$(replix --version)" = "Replix $version" ] ||
  fail "replix --version says '$(replix --version 2>&1)', the package $version"
head -n 1 /usr/share/plenna-diary/PlennaHelp | grep -qF "PlennaDiary ver. $version -" ||
  fail "the help says '$(head -n 1 /usr/share/plenna-diary/PlennaHelp)'"
head -n 1 /usr/share/plenna-diary/PlennaHelpJ | grep -qF "PlennaDiary ver. $version -" ||
  fail "the Japanese help says '$(head -n 1 /usr/share/plenna-diary/PlennaHelpJ)'"
# About's line is built from the same version macro as --version (the app's tests read it);
# its bytes are not searched for in the program, as the compiler may store them as immediates.
# The interface's Japanese, where the program looks for it.
asked="Save changes to the diary file?"
said=$(LC_ALL=C.UTF-8 LANGUAGE=ja TEXTDOMAINDIR=/usr/share/locale gettext -d plenna-diary "$asked")
[ "$said" = "日記ファイルへの変更を保存しますか？" ] ||
  fail "the installed Japanese catalogue answers '$asked' with '$said'"
zcat /usr/share/man/man1/replix.1.gz | head -n 1 | grep -qF "\"PlennaDiary $version\"" ||
  fail "the manual page of Replix names another version"
for program in /usr/bin/PlennaDiary /usr/bin/Replix; do
  if grep -aF -e "$src" -e "$root" -e "debian/build" "$program" >/dev/null; then
    grep -aoF -e "$src" -e "$root" -e "debian/build" "$program" | sort -u | sed 's/^/  /'
    fail "$program holds paths of the build tree"
  fi
done
echo "  both programs' --version, About, the help and the manual pages say $version"

step "The installed diary from its desktop entry, under Xvfb and openbox"
entry=/usr/share/applications/org.plenna.PlennaDiary.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry" | head -n 1)
# The entry's field codes stand for files and URLs; the diary is started with none.
read -ra command <<<"${exec_line//%[fFuUik]/}"
[ ${#command[@]} -gt 0 ] || fail "$entry has no Exec line"
[ "$(command -v "${command[0]}")" = "/usr/bin/${command[0]}" ] ||
  fail "Exec=${command[0]} is not the installed program"
echo "  Exec=$exec_line"

x_session_start "$work" || fail "no display"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
# A stand-in for the desktop's viewer notes the help file File > Help hands it.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/viewer.log"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
(cd "$HOME" && PATH="$work/bin:$PATH" exec "${command[@]}") >"$work/diary.log" 2>&1 &
diary=$!
window=$(x_session_wait_window '^Plenna Diary$') || fail "no week window"
xdotool windowfocus --sync "$window"
# File > Help: the menu's title sits at x 20 of the menu bar.
xdotool mousemove --window "$window" 20 10 click 1
sleep 0.3
xdotool key Down Down Return
for _ in $(seq 50); do
  [ -s "$work/viewer.log" ] && break
  sleep 0.1
done
grep -qx /usr/share/plenna-diary/PlennaHelp "$work/viewer.log" 2>/dev/null ||
  fail "Help handed the viewer '$(cat "$work/viewer.log" 2>/dev/null)', not the installed help"
echo "  File > Help shows /usr/share/plenna-diary/PlennaHelp"
text="Installed from the package, a quiet first day."
xdotool type --delay 15 "$text"
sleep 0.3
[ "${KEEP:-}" = 1 ] && import -window root "$work/diary.png" 2>/dev/null
xdotool key ctrl+q
x_session_wait_window '^Save File$' >/dev/null || fail "Quit did not ask to save"
xdotool key Return
for _ in $(seq 100); do
  kill -0 "$diary" 2>/dev/null || break
  sleep 0.1
done
status=0
wait "$diary" || status=$?
diary=""
[ "$status" -eq 0 ] || fail "the diary ended with $status"
# Again under a Japanese locale: the installed program finds the installed catalogue.
(cd "$HOME" && LANG=ja_JP.UTF-8 LC_ALL= LC_MESSAGES= LANGUAGE= exec "${command[@]}") \
  >>"$work/diary.log" 2>&1 &
diary=$!
window=$(x_session_wait_window '^Plenna 日記$') ||
  fail "under ja_JP.UTF-8 the week window is not named 'Plenna 日記'"
xdotool windowfocus --sync "$window"
xdotool key ctrl+q
for _ in $(seq 100); do
  kill -0 "$diary" 2>/dev/null || break
  sleep 0.1
done
status=0
wait "$diary" || status=$?
diary=""
[ "$status" -eq 0 ] || fail "the diary under ja_JP.UTF-8 ended with $status"
echo "  under ja_JP.UTF-8 the installed diary speaks Japanese ('Plenna 日記')"
x_session_stop
year_file=$(ls -d "$XDG_CONFIG_HOME/Plenna/$(date +%Y)".pn* 2>/dev/null | head -n 1) || true
[ -n "$year_file" ] && [ -f "$year_file" ] || fail "no year file was written"
grep -qF "$text" "$year_file" || fail "the typed text is not in $(basename "$year_file")"
for attribute in styles lenStyles; do
  getfattr --only-values -n "user.be.$attribute" "$year_file" >/dev/null 2>&1 ||
    fail "$(basename "$year_file") has no $attribute"
done
echo "  typed, quit with Yes: $(basename "$year_file") holds the text and its two attributes"

step "The installed Replix on a small tree"
tree="$work/tree"
mkdir -p "$tree/diary/2027" "$tree/copy"
printf 'first day\n' >"$tree/diary/2027/notes.txt"
printf 'second\n' >"$tree/diary/plan.txt"
setfattr -n user.be.styles -v 0x5241575400010203 "$tree/diary/2027/notes.txt" ||
  fail "this file system takes no extended attributes"
ln -s 2027/notes.txt "$tree/diary/latest"
touch -h -d '2026-05-06 07:08:09.123456789' "$tree/diary/2027/notes.txt" "$tree/diary/latest"
replix -a "$tree/diary" "$tree/copy" || fail "replix -a ended with $?"
diff -r --no-dereference "$tree/diary" "$tree/copy/diary" || fail "the copy differs"
[ "$(readlink "$tree/copy/diary/latest")" = 2027/notes.txt ] || fail "the link was not kept"
getfattr --absolute-names -e hex -n user.be.styles "$tree/copy/diary/2027/notes.txt" 2>/dev/null |
  grep -qx 'user.be.styles=0x5241575400010203' || fail "the attribute was not copied"
for entry in 2027/notes.txt latest; do
  [ "$(stat -c %y "$tree/diary/$entry")" = "$(stat -c %y "$tree/copy/diary/$entry")" ] ||
    fail "the time of $entry was not kept"
done
echo "  replix -a copied data, the attribute, the link and the times"

step "apt-get purge plenna-diary replix"
"${apt[@]}" purge "${packages[@]}" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get purge"; }
installed=0
grep -E '^(Removing|Purging)' "$work/apt.log" | sed 's/^/  /'
for deb in "$diary_deb" "$replix_deb"; do
  while read -r path; do
    [ -e "/$path" ] || [ -L "/$path" ] && fail "/$path is left after the removal"
  done < <(package_files "$deb" | sed 's/ -> .*//')
done
snapshot "$work/after.txt"
if ! diff "$work/before.txt" "$work/after.txt" >"$work/left.diff"; then
  cat "$work/left.diff"
  fail "the system differs from before the installation (< before, > after)"
fi
echo "  nothing of either package is left; the installed packages are those of before"

step "PASSED"
