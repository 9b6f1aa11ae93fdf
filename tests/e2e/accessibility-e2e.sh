#!/usr/bin/env bash
# The diary as a screen reader meets it, on a real display with a real session bus and
# the AT-SPI bus: the week window's tree (the week said, the calendars as tables of their
# days, names that are not view names), the focus walked by the keyboard alone and told,
# the end of a search in Find in All Years announced, the preferences' radio pair.
# Usage: accessibility-e2e.sh PROGRAM. Exit 77 (skipped) without Xvfb, openbox, xdotool,
# faketime, D-Bus or the AT-SPI tools (scripts/install-deps.sh installs them).
set -euo pipefail

program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher
. "$here/lib/x-session.sh"
x_session_need Xvfb openbox xprop xdotool faketime dbus-run-session
[ -x "$launcher" ] || { echo "SKIPPED: the AT-SPI bus (at-spi2-core) is not installed"; exit 77; }
"$python" -c "import pyatspi" 2>/dev/null ||
  { echo "SKIPPED: pyatspi (python3-pyatspi) is not installed"; exit 77; }

if [ "${2:-}" != --inside ]; then
  exec dbus-run-session -- "$0" "$1" --inside
fi

work=$(mktemp -d /tmp/pn-accessibility-e2e-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  x_session_stop
  [ "${KEEP:-}" = 1 ] || rm -rf "$work"
}
trap cleanup EXIT

x_session_start "$work" || { echo "accessibility-e2e: no display"; exit 1; }
"$launcher" --launch-immediately >/dev/null 2>&1 &
pids+=($!)

mkdir -p "$work/home/.config/Plenna"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
printf '**Dec 29 Mon**\n\n**Dec 30 Tue**\nA walk by the river.\n**Dec 31 Wed**\n\n' \
  >"$XDG_CONFIG_HOME/Plenna/2025.pn"

x_session_at_noon 2026-12-31 "$program" >"$work/diary.log" 2>&1 &
pids+=($!)
if ! window=$(x_session_wait_window '^Plenna Diary$'); then
  echo "accessibility-e2e: no diary window"
  tail -n 5 "$work/diary.log"
  exit 1
fi
sleep 1

status=0
# Docks and launchers match the window to the desktop entry by its class.
class=$(xprop -id "$window" WM_CLASS)
expected='WM_CLASS(STRING) = "org.plenna.PlennaDiary", "org.plenna.PlennaDiary"'
if [ "$class" != "$expected" ]; then
  echo "accessibility-e2e: the window's class is $class"
  status=1
fi
"$python" "$here/lib/diary_atspi.py" || status=1
if [ $status -ne 0 ] && [ "${KEEP:-}" = 1 ]; then
  import -window root "$work/failure.png" 2>/dev/null || true
fi
exit $status
