#!/usr/bin/env bash
# Builds the Debian package of a build with cpack into a temporary folder and checks it:
# its files are installed-files.txt under /usr, owned by root, and its dependencies were
# computed from the programs' libraries. Exit 77 (skipped) without dpkg-deb or
# dpkg-shlibdeps (dpkg-dev).
# Usage: check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log"; fail "cpack -G DEB"
}
packages=("$out"/plenna-diary_*_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || fail "no single plenna-diary_*.deb in $(ls "$out")"
deb=${packages[0]}

expected=$(grep -v '^#' "$here/installed-files.txt" | sed 's|^|usr/|')
# dpkg-deb -c: mode owner size date time ./path [-> target]; files and links only.
actual=$(dpkg-deb -c "$deb" | awk '$1 ~ /^[-l]/ {
    path = substr($6, 3); if ($1 ~ /^l/) path = path " -> " $8; print path }' | sort)
if [ "$expected" != "$actual" ]; then
  diff <(echo "$expected") <(echo "$actual") || true
  fail "the package's files differ from installed-files.txt (< expected, > packaged)"
fi
owners=$(dpkg-deb -c "$deb" | awk '{ print $2 }' | sort -u)
[ "$owners" = root/root ] || fail "entries owned by $owners"

[ "$(dpkg-deb -f "$deb" Package)" = plenna-diary ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6; do
  [[ ", $depends," == *", $library ("* ]] || fail "Depends lacks $library: $depends"
done
echo "OK: $(basename "$deb"), $(echo "$actual" | wc -l) entries; Depends: $depends"
