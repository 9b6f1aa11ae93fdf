#!/usr/bin/env bash
# Reads text-demo's text and kit-demo's controls as a screen reader would: each on a
# display of its own (Xvfb), in a D-Bus session of its own with the AT-SPI bus.
# Skips (exit 77) with a message where Xvfb, D-Bus or the AT-SPI tools are missing
# (scripts/install-deps.sh installs them).
#
#   accessibility-check.sh TEXT_DEMO KIT_DEMO
set -u
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher

skip() {
  echo "skipped: $1 is missing (scripts/install-deps.sh installs it)"
  exit 77
}

if [ "${1:-}" != --inside ]; then
  command -v Xvfb >/dev/null || skip "Xvfb (xvfb)"
  command -v dbus-run-session >/dev/null || skip "dbus-run-session (dbus-daemon)"
  [ -x "$launcher" ] || skip "the AT-SPI bus (at-spi2-core)"
  "$python" -c "import pyatspi" 2>/dev/null || skip "pyatspi (python3-pyatspi)"
  exec dbus-run-session -- "$0" --inside "$@"
fi
shift
textDemo=$1
kitDemo=$2

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
work=$(mktemp -d)
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it to the pipe.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
"$launcher" --launch-immediately >/dev/null 2>&1 &
pids+=($!)

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export XDG_RUNTIME_DIR="$work"
export HOME="$work"
status=0

run() {
  local program=$1
  shift
  "$program" >/dev/null 2>&1 &
  local pid=$!
  "$python" "$here/read_through_atspi.py" "$@" || status=1
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

run "$textDemo" "Text Demo" --text "Snow in the morning; walked to the river and back." \
  --text "今日は雪が降った。" --control "menu bar:" --control "menu item:Quit"
run "$kitDemo" "Menus and controls" --control "push button:Find" \
  --control "push button:Find Next" --control "check box:Word Wrap:checked" \
  --control "check box:Ignore Case ( I )" --control "page tab:Controls:selected" \
  --control "page tab:Scrolling" --control "combo box:Tab Width" \
  --control "push button:Previous" --control "push button:Next" \
  --control "label:Buttons and check boxes"
exit $status
