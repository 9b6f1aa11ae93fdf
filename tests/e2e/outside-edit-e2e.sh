#!/usr/bin/env bash
# The diary in a real window under Xvfb and openbox, driven with xdotool: text typed
# into today's pane is unsaved when `sed -i` rewrites the year file; "Keep Mine" (Enter)
# saves it, and the other version is kept beside the file. Both must survive.
# Usage: outside-edit-e2e.sh PROGRAM. Exit 77 (skipped) when Xvfb, openbox or xdotool
# is missing; scripts/install-deps.sh installs them.
set -u
program=$1
if [ ! -x "$program" ]; then
  echo "FAIL: no program at $program (build it first)"
  exit 1
fi
. "$(dirname "$0")/lib/x-session.sh"
x_session_need Xvfb openbox xprop xdotool

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  x_session_stop
  [ "${KEEP:-}" = 1 ] || rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  ls -la "$folder" 2>/dev/null
  exit 1
}

folder=""
x_session_start "$work" || fail "no display"

# A real window, whatever the test run asked of the other tests.
export QT_QPA_PLATFORM=xcb
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$XDG_CONFIG_HOME"
folder="$XDG_CONFIG_HOME/Plenna"
file="$folder/$(date +%Y).pn"

# Waits until a window with this title is shown; false after a minute (a busy machine,
# or the sanitizer build, takes its time to start a program).
window() {
  for _ in $(seq 600); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

start_diary() {
  "$program" >"$work/diary.log" 2>&1 &
  diary=$!
  pids+=("$diary")
  window "Plenna Diary" || fail "the week window did not open"
  sleep 1
  xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Plenna Diary$' | head -1)"
}

wait_exit() {
  for _ in $(seq 100); do kill -0 "$diary" 2>/dev/null || return 0; sleep 0.1; done
  fail "the diary did not quit"
}

# A first start writes a line and saves it on Quit ("Yes" is the default button).
start_diary
xdotool type --delay 20 "Their line stays"
xdotool key ctrl+q
window "Save File" || fail "no save question on Quit"
xdotool key Return
wait_exit
grep -q "Their line stays" "$file" || fail "the first save did not reach $file"

# A second start: unsaved text in the pane, then another program edits the file.
start_diary
xdotool type --delay 20 "Mine too. "
sed -i 's/Their line stays/Their line stays, edited/' "$file"
window "Note" || fail "no note of the merge"
# The note does not take the keys: typing goes on in the pane.
xdotool type --delay 20 "Still mine."
xdotool key ctrl+q
window "Save File" || fail "no save question on Quit"
xdotool key Return
wait_exit

grep -q "Mine too" "$file" || fail "the diary's text was not saved"
grep -q "Still mine" "$file" || fail "the keys typed after the note did not reach the pane"
grep -q "Their line stays, edited" "$file" || fail "the other program's edit is not in the file"
grep -q "^=== The other version: $(basename "$file"), " "$file" || fail "no marked line between the two"
ls "$file".outside-* >/dev/null 2>&1 && fail "a copy was kept though nothing was lost"
echo "PASS: both versions survive"
