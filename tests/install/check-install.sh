#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what landed there.
# Usage: check-install.sh BUILD_DIR files|validate|version [VERSION]
#   files     the file list against installed-files.txt, the links, the modes, and that
#             the installed programs run from there
#   validate  desktop-file-validate and appstreamcli on the installed desktop entry and
#             metainfo file (exit 77, skipped, where the tools are missing)
#   version   the build's VERSION is the newest of debian/changelog, and the installed
#             programs' --version, the help files, the manual pages and the metainfo's
#             newest release (with the changelog entry's date) say it
set -euo pipefail
build=$1
mode=$2
here=$(cd "$(dirname "$0")" && pwd)

if [ "$mode" = validate ]; then
  for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
      exit 77
    fi
  done
fi

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || {
  cat "$prefix.log"; rm -f "$prefix.log"; exit 1
}
rm -f "$prefix.log"

fail() { echo "FAIL: $*"; exit 1; }

if [ "$mode" = files ]; then
  expected=$(grep -v '^#' "$here/installed-files.txt")
  actual=$(cd "$prefix" && find . -mindepth 1 \( -type f -o -type l \) \
             -printf '%P\t%l\n' | sort | sed 's/\t$//; s/\t/ -> /')
  if [ "$expected" != "$actual" ]; then
    diff <(echo "$expected") <(echo "$actual") || true
    fail "the installed files differ from installed-files.txt (< expected, > installed)"
  fi
  # The links resolve inside the prefix and are relative, so the tree can move.
  while read -r link; do
    [ -e "$prefix/$link" ] || fail "$link points nowhere"
    case $(readlink "$prefix/$link") in /*) fail "$link is an absolute link" ;; esac
  done < <(cd "$prefix" && find . -type l -printf '%P\n')
  for program in bin/PlennaDiary bin/Replix; do
    [ "$(stat -c %a "$prefix/$program")" = 755 ] || fail "$program is not mode 755"
  done
  while read -r file; do
    [ "$(stat -c %a "$prefix/$file")" = 644 ] || fail "$file is not mode 644"
  done < <(cd "$prefix" && find share -type f)
  # Run from the prefix, under both names, without a display.
  version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/plenna-diary" --version)
  [[ $version == "PlennaDiary "[0-9]* ]] || fail "plenna-diary --version printed '$version'"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/PlennaDiary" --help |
    grep -q -- '--export YEAR' || fail "PlennaDiary --help does not name --export"
  "$prefix/bin/replix" --help | grep -q "^Usage: Replix" || fail "replix --help shows no usage"
  # The manual pages are well-formed for man.
  if command -v man >/dev/null; then
    for page in PlennaDiary.1 Replix.1; do
      warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page" 2>&1 >/dev/null)
      [ -z "$warnings" ] || fail "man warns on $page: $warnings"
    done
  fi
  echo "OK: $(echo "$actual" | wc -l) entries installed as listed"
elif [ "$mode" = validate ]; then
  desktop-file-validate "$prefix"/share/applications/*.desktop || fail "desktop-file-validate"
  appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
elif [ "$mode" = version ]; then
  version=$3
  changelog="$here/../../debian/changelog"
  # plenna-diary (1.01) unstable; urgency=medium ... " -- Name <mail>  date" of that entry
  newest=$(sed -n '1s/^[a-z0-9.+-]* (\([^)]*\)).*/\1/p' "$changelog")
  [ "$newest" = "$version" ] ||
    fail "debian/changelog's newest entry is $newest, the build's version (CMakeLists.txt) $version"
  entry_date=$(sed -n '/^ -- /{s/^ -- .*>  //p;q}' "$changelog")
  release_date=$(date -u -d "$entry_date" +%F) || fail "debian/changelog's date '$entry_date'"
  metainfo=$(echo "$prefix"/share/metainfo/*.metainfo.xml)
  release=$(grep -m 1 -o '<release [^>]*>' "$metainfo")
  [[ $release == *"version=\"$version\""* && $release == *"date=\"$release_date\""* ]] ||
    fail "the metainfo's newest release is $release, the changelog's $version of $release_date"
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/PlennaDiary" --version)
  [ "$said" = "PlennaDiary $version" ] || fail "PlennaDiary --version says '$said'"
  said=$("$prefix/bin/Replix" --version) || fail "Replix --version ended with $?"
  [ "$said" = "Replix $version" ] || fail "Replix --version says '$said'"
  for help in PlennaHelp PlennaHelpJ; do
    head -n 1 "$prefix/share/plenna-diary/$help" | grep -qF "PlennaDiary ver. $version -" ||
      fail "$help begins '$(head -n 1 "$prefix/share/plenna-diary/$help")'"
  done
  for page in PlennaDiary.1 Replix.1; do
    head -n 1 "$prefix/share/man/man1/$page" | grep -qF "\"PlennaDiary $version\"" ||
      fail "$page begins '$(head -n 1 "$prefix/share/man/man1/$page")'"
  done
  echo "OK: $version in CMakeLists.txt, debian/changelog, the metainfo, --version, the help and the manual pages"
else
  echo "usage: check-install.sh BUILD_DIR files|validate|version [VERSION]" >&2
  exit 2
fi
