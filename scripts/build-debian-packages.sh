#!/usr/bin/env bash
# Builds the Debian packages plenna-diary and replix with dpkg-buildpackage (debian/),
# in a clean copy of the work tree: its tracked files and the new ones git does not
# ignore, nothing of any build folder. The copy is OUT_DIR/src; the packages (with their
# -dbgsym packages), the .changes and the .buildinfo land in OUT_DIR, the build's log in
# OUT_DIR/build.log. The copy is removed afterwards unless KEEP=1.
# Usage: scripts/build-debian-packages.sh OUT_DIR
# DEB_BUILD_OPTIONS is passed on, with parallel= every core unless it names a number:
# "nocheck" builds only what the packages hold and runs no test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] || { echo "usage: build-debian-packages.sh OUT_DIR" >&2; exit 2; }
mkdir -p "$1"
out=$(cd "$1" && pwd)
src="$out/src"
rm -rf "$src"
mkdir "$src"

while IFS= read -r -d '' file; do
  if [ -e "$root/$file" ] || [ -L "$root/$file" ]; then
    printf '%s\0' "$file"
  fi
done < <(git -C "$root" ls-files -z --cached --others --exclude-standard) |
  tar -C "$root" --null -T - -cf - | tar -C "$src" -xf -

options=${DEB_BUILD_OPTIONS:-}
[[ " $options " == *" parallel="* ]] || options="$options parallel=$(nproc)"
if ! (cd "$src" && DEB_BUILD_OPTIONS="${options# }" dpkg-buildpackage -us -uc -b) \
  >"$out/build.log" 2>&1; then
  tail -n 60 "$out/build.log"
  echo "FAILED: dpkg-buildpackage (the whole log is $out/build.log)"
  exit 1
fi
[ "${KEEP:-}" = 1 ] || rm -rf "$src"
(cd "$out" && ls -1 ./*.deb ./*.changes ./*.buildinfo)
