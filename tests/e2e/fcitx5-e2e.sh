#!/usr/bin/env bash
# Japanese typed through fcitx5 and mozc into a day pane, end to end: Ctrl+Space in the
# pane turns mozc on (the input method takes the key; the diary's "today" does not move
# the week), "nihongo", Space and Enter compose and commit 日本語 in place, Ctrl+Space
# turns mozc off again and "abc" goes in as it is typed; in the find window Escape during a
# conversion goes to mozc, not to the window; the save on quit keeps the day.
# The diary's clock stands on Wednesday 10 June 2026; the text goes into Tuesday 16 June
# of the week after. Skipped (77) where fcitx5, mozc or a tool is missing.
#
#   tests/e2e/fcitx5-e2e.sh build/app/PlennaDiary
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(readlink -f "$1")
session=$here/lib/fcitx5-session.sh
# In the sanitizer build the diary leaves the session bus library's buffer behind, which
# is not its to free (tests/support/lsan.supp).
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/../support/lsan.supp"
for tool in Xvfb openbox xdotool xwininfo faketime fcitx5; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done

# One run at a time on a machine: the session's user, its home, its bus and its mozc are
# shared by every run (another build's tests, another checkout's), and stopping a session
# ends what that user runs. The lock is the user's home, held by flock for the whole run
# and kept from the processes the run starts (-o), mozc's server among them, which may
# outlive it.
user=$([ "$(id -u)" -eq 0 ] && echo fcitxtester || id -un)
if [ "$(id -u)" -eq 0 ] && ! id "$user" >/dev/null 2>&1; then
  useradd -m "$user" || { echo "SKIPPED: cannot make the user $user"; exit 77; }
fi
home=$(getent passwd "$user" | cut -d: -f6)
if [ -z "${PN_FCITX5_LOCKED:-}" ]; then
  PN_FCITX5_LOCKED=1 exec flock -o -w 300 -E 75 "$home" "$0" "$@"
fi

number=""
for n in $(seq 80 99); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    number=$n
    break
  fi
done
[ -n "$number" ] || { echo "SKIPPED: no free display number"; exit 77; }

fail() {
  echo "FAIL: $*"
  exit 1
}
trap '"$session" stop >/dev/null 2>&1 || true' EXIT
status=0
"$session" start "$number" || status=$?
[ "$status" -eq 0 ] || exit "$status"
export DISPLAY=":$number"
# A diary of its own in the session user's home.
rm -rf "$home/.config/Plenna" "$home/.config/Pn-Settings" "$home/.config/Pn-Marks"
# The program and faketime must be reachable by that user.
chmod o+rx "$(dirname "$program")" 2>/dev/null || true
# The clock's library comes before the address sanitizer's in the sanitizer build, which
# it must be told is fine.
PN_SESSION_ENV="FAKETIME_DONT_FAKE_MONOTONIC=1 \
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
  "$session" run "$(command -v faketime)" -f "@2026-06-10 12:00:00" "$program"

window=""
for _ in $(seq 600); do
  window=$(xdotool search --onlyvisible --name '^Plenna Diary$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the week window did not show: $(cat "$home/.fcitx5-session/prog.log")"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
sleep 1
# Where the window's inside lies on the screen (xdotool's position counts the frame in).
info=$(xwininfo -id "$window")
left=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
top=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
width=$(echo "$info" | sed -n 's/.*Width: *//p')
height=$(echo "$info" | sed -n 's/.*Height: *//p')

# The next week (title bar's right arrow), then Tuesday's pane: the third of seven.
xdotool mousemove $((left + width - 20)) $((top + 35)) click 1
sleep 0.8
pane_top=$((top + 55))
pane_height=$(((height - 55) / 7))
xdotool mousemove $((left + width / 2 + 100)) $((pane_top + pane_height * 2 + pane_height / 2)) click 1
sleep 0.5

im() { "$session" im 2>/dev/null; }
# Whether the input method becomes (or, with "not", leaves) mozc within 3 s: it answers
# a focus change and its key on its own time.
im_is() {
  local _
  for _ in $(seq 30); do
    if [ "$1" = not ]; then [ "$(im)" != mozc ] && return 0; else [ "$(im)" = mozc ] && return 0; fi
    sleep 0.1
  done
  return 1
}
[ "$(im)" != "mozc" ] || fail "mozc is on before Ctrl+Space"
xdotool key ctrl+space
sleep 0.8
im_is mozc || fail "Ctrl+Space in the pane did not turn mozc on (input method: $(im))"
xdotool type --delay 60 nihongo
sleep 0.4
xdotool key space
sleep 0.6
xdotool key Return
sleep 0.6
xdotool key ctrl+space
sleep 0.8
im_is not || fail "Ctrl+Space did not turn mozc off"
xdotool type --delay 60 abc
sleep 0.5

# The find window: Escape while mozc converts goes to mozc (the conversion is undone), not
# to the window, which stays open.
year_window=$(xdotool search --onlyvisible --name '^2026\.pn$' 2>/dev/null | head -1 || true)
[ -n "$year_window" ] || fail "the year file window is not shown"
xdotool windowactivate --sync "$year_window" >/dev/null 2>&1 || true
xdotool key ctrl+f
sleep 0.8
[ "$(xdotool getactivewindow getwindowname)" = "Find" ] || fail "Ctrl+F showed no find window"
xdotool key ctrl+space
sleep 0.5
im_is mozc || fail "Ctrl+Space in the find field did not turn mozc on"
xdotool type --delay 60 nikki
xdotool key space
sleep 0.5
xdotool key Escape
sleep 0.6
[ "$(xdotool getactivewindow getwindowname)" = "Find" ] ||
  fail "Escape during a conversion closed the find window"
xdotool key Escape
sleep 0.3
xdotool key ctrl+space
sleep 0.3

# Quit, and "Yes" (Enter, the default) to the save question.
xdotool key ctrl+q
sleep 1.5
xdotool key Return
for _ in $(seq 100); do
  [ -f "$home/.config/Plenna/2026.pn" ] && grep -q "abc" "$home/.config/Plenna/2026.pn" && break
  sleep 0.1
done
year="$home/.config/Plenna/2026.pn"
[ -f "$year" ] || fail "the year file was not saved: $(cat "$home/.fcitx5-session/prog.log")"
day=$(awk '/^\*\*/ {inside = ($0 == "**Jun 16 Tue**"); next} inside' "$year" | tr -d '\n')
[ "$day" = "日本語abc" ] ||
  fail "Tuesday 16 June holds '$day', not 日本語abc (the composition, in the week shown)"
echo "PASS: fcitx5 and mozc composed 日本語 in the pane and took Ctrl+Space from the diary"
