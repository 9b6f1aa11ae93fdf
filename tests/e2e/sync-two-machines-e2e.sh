#!/usr/bin/env bash
# The diary on two machines that a real Syncthing keeps in step: two Syncthing
# instances with homes of their own, on 127.0.0.1 only and knowing nothing but each
# other (tests/e2e/lib/syncthing-pair.py), share the data folder of two diaries in two
# homes on one Xvfb display. A writes Monday in red, B writes Tuesday, each saves: both
# homes then show both days, Monday red on both. Then both write Wednesday while B's
# folder is paused; once it resumes, both texts are in both homes and the conflict
# copy, when Syncthing made one, is kept aside. About a minute; everything it started
# is stopped. Exit 77 (skipped) where a tool is missing or syncthing cannot start.
# Usage: sync-two-machines-e2e.sh PROGRAM
set -u
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/x-session.sh"
x_session_need syncthing Xvfb openbox xprop xdotool python3 import convert faketime
pair="$here/lib/syncthing-pair.py"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  x_session_stop
  [ "${KEEP:-}" = 1 ] || [ -n "${failed:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  failed=1
  echo "(kept for a look: $work)"
  [ -n "${DISPLAY:-}" ] && import -window root "$work/failed.png" 2>/dev/null
  for home in a b; do
    echo "--- $home:"
    ls -la "$work/$home/.config/Plenna" "$work/$home/.config/Plenna/kept-copies" 2>/dev/null
  done
  exit 1
}
skip() {
  echo "SKIPPED: $*"
  exit 77
}
# Waits up to $1 seconds for the command after it to succeed.
within() {
  local seconds=$1 _
  shift
  for _ in $(seq $((seconds * 5))); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

# The diaries live on a Wednesday in June, whose week lies in one year whatever the
# machine's clock says; Syncthing keeps the real time.
today=2026-06-10
year=2026
for home in a b; do
  mkdir -p "$work/$home/.config/Plenna"
  chmod 700 "$work/$home/.config/Plenna"
  # What the README asks of a synchronised folder: the diary's records of unsaved text
  # and its files half written stay on their machine.
  printf '.PlennaDiary.lock\n.run\nPn-Recovery\nPn-Recovery.*\n.*.saving\n.*.writing\n' >"$work/$home/.config/Plenna/.stignore"
done
dataA="$work/a/.config/Plenna"
dataB="$work/b/.config/Plenna"
fileA="$dataA/$year.pn"
fileB="$dataB/$year.pn"

homes=$(python3 "$pair" configure "$work" "$dataA" "$dataB" 2>"$work/configure.log") ||
  skip "syncthing cannot make its keys: $(tail -1 "$work/configure.log")"
eval "$homes"
for name in A B; do
  home_var="ST_${name}_HOME"
  STNOUPGRADE=1 syncthing serve --home="${!home_var}" --no-browser --no-restart --no-upgrade \
    >"$work/syncthing-$name.log" 2>&1 &
  pids+=($!)
done
python3 "$pair" up "$ST_A_GUI" "$ST_A_KEY" 20 && python3 "$pair" up "$ST_B_GUI" "$ST_B_KEY" 20 ||
  skip "syncthing cannot start: $(tail -3 "$work/syncthing-A.log")"
# Both dial at once; when their two connections cross, Syncthing gives up one after a
# 20-second wait for its hello and tries again.
python3 "$pair" wait-connected "$ST_A_GUI" "$ST_A_KEY" "$ST_B_ID" 60 ||
  fail "the two Syncthing instances did not connect: $(tail -5 "$work/syncthing-A.log")"

x_session_start "$work" || fail "no display"
export QT_QPA_PLATFORM=xcb

# start_diary a|b: the diary of that home; $diary is its pid, $window its week window.
start_diary() {
  local home="$work/$1"
  # The clock's library comes before the address sanitizer's in the sanitizer build,
  # which it must be told is fine.
  HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f "@$today 12:00:00" \
    "$program" >>"$work/diary-$1.log" 2>&1 &
  local clock=$!
  pids+=("$clock")
  # faketime runs the diary as its child.
  within 10 eval 'diary=$(pgrep -P "$clock")' || fail "the diary of $1 did not start"
  pids+=("$diary")
  window=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$diary" --name '^Plenna Diary$' |
    head -1) || fail "the diary of $1 did not open"
  sleep 1
  xdotool windowactivate --sync "$window" 2>/dev/null
}
quit_diary() { # quit_diary SAVE: Control+Q, and "Yes" when there is something to save
  xdotool windowactivate --sync "$window" 2>/dev/null
  xdotool key ctrl+q
  if [ "$1" = save ]; then
    timeout 20 xdotool search --sync --onlyvisible --name "^Save File$" >/dev/null ||
      fail "Quit did not ask to save"
    xdotool key Return
  fi
  within 20 eval "! kill -0 $diary 2>/dev/null" || fail "the diary did not quit"
}
# The day panes lie one under the other from Sunday; a click puts the caret in one.
pane_y() { echo $((75 + 97 * $1 + 40)); }
click_day() {
  # The year file window opens beside the week window, maybe over it.
  xdotool windowactivate --sync "$window" 2>/dev/null
  xdotool windowraise "$window"
  sleep 0.3
  xdotool mousemove --window "$window" 500 "$(pane_y "$1")" click 1
  sleep 0.2
  xdotool key ctrl+End
}
# Red through the Font menu by its letters, wherever the menu bar puts it: Alt+O
# (Font), C (Color), R (Red).
make_selection_red() {
  xdotool key alt+o
  sleep 0.3
  xdotool key c
  sleep 0.3
  xdotool key r
  sleep 0.3
}
# How many strongly red pixels a day's pane shows.
red_pixels_of_day() {
  local shot="$work/shot-$RANDOM.png"
  xdotool windowactivate --sync "$window" 2>/dev/null
  xdotool windowraise "$window"
  sleep 0.5
  import -window "$window" "$shot"
  convert "$shot" -crop "580x90+265+$(($(pane_y "$1") - 62))" +repage -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 && $3 > 150 && $4 < 100 && $5 < 100 { n++ } END { print n + 0 }'
}
holds() { grep -q "$2" "$1" 2>/dev/null; }
# Whether a day shows red text, and whether it shows none, within a few seconds (the
# window may still be drawing).
day_is_red() { within 10 eval '[ "$(red_pixels_of_day '"$1"')" -gt 50 ]'; }
day_is_not_red() { [ "$(red_pixels_of_day "$1")" -eq 0 ]; }

# 1. A writes Monday in red and saves; B receives it, writes Tuesday and saves.
start_diary a
click_day 1
xdotool type --delay 15 "Monday from A"
xdotool key shift+Home
make_selection_red
xdotool key End
quit_diary save
holds "$fileA" "Monday from A" || fail "A's save did not reach its year file"
within 30 holds "$fileB" "Monday from A" || fail "Monday did not reach B"
within 30 cmp -s "$fileA.styles" "$fileB.styles" || fail "A's styles companion did not reach B"

start_diary b
day_is_red 1 || fail "B does not show A's Monday in red"
click_day 2
xdotool type --delay 15 "Tuesday from B"
quit_diary save
within 30 holds "$fileA" "Tuesday from B" || fail "Tuesday did not reach A"
within 30 cmp -s "$fileA.styles" "$fileB.styles" || fail "B's styles companion did not reach A"

for home in a b; do
  start_diary $home
  day_is_red 1 || fail "$home does not show Monday in red"
  day_is_not_red 2 || fail "$home shows Tuesday in red"
  import -window root "$work/both-days-$home.png"
  quit_diary nothing
done
holds "$fileB" "Monday from A" && holds "$fileB" "Tuesday from B" || fail "B lacks a day"
echo "both homes show both days, Monday in red"

# 2. Both write Wednesday while B's folder is paused.
python3 "$pair" pause "$ST_B_GUI" "$ST_B_KEY" plenna true
start_diary a
click_day 3
xdotool type --delay 15 "Wednesday from A"
quit_diary save
sleep 1
start_diary b
click_day 3
xdotool type --delay 15 "Wednesday from B"
quit_diary save
python3 "$pair" pause "$ST_B_GUI" "$ST_B_KEY" plenna false
python3 "$pair" scan "$ST_B_GUI" "$ST_B_KEY" plenna
python3 "$pair" scan "$ST_A_GUI" "$ST_A_KEY" plenna

# Syncthing keeps one version as the year file and the other as a conflict copy, on
# both machines; or, where it sees no conflict, one version wins outright and the
# diary that saved the other merges nothing: either way both texts must end up there.
copies() { ls "$1" | grep -E "^$year\.sync-conflict-[0-9]{8}-[0-9]{6}-[A-Z0-9]+\.pn$"; }
settled() { cmp -s "$fileA" "$fileB" && { copies "$dataA" >/dev/null || holds "$fileA" "Wednesday from B"; }; }
within 40 settled || fail "the two folders did not settle after the pause"
copy=$(copies "$dataB" | head -1)
echo "after the pause: year file from $(grep -o 'Wednesday from [AB]' "$fileB"), conflict copy ${copy:-none}"

# B starts: the copy is merged by day into the year, which is saved, and kept aside.
start_diary b
sleep 2
import -window root "$work/merged-b.png"
quit_diary nothing
holds "$fileB" "Wednesday from A" && holds "$fileB" "Wednesday from B" ||
  fail "B does not hold both Wednesdays: $(grep -A3 Wed "$fileB" | head -8)"
within 30 eval 'holds "$fileA" "Wednesday from A" && holds "$fileA" "Wednesday from B"' ||
  fail "A did not receive the merged Wednesday"
if [ -n "$copy" ]; then
  [ -f "$dataB/kept-copies/$copy" ] || fail "B did not keep the conflict copy aside"
  within 30 test -f "$dataA/kept-copies/$copy" || fail "the kept copy did not reach A"
  [ ! -e "$dataB/$copy" ] || fail "the conflict copy is still beside the year file"
fi
start_diary a
sleep 1
import -window root "$work/merged-a.png"
quit_diary nothing
copies "$dataA" >/dev/null && fail "a conflict copy was left beside A's year file"
for file in "$fileA" "$fileB"; do
  [ "$(grep -c 'Wednesday from' "$file")" = 2 ] || fail "$file holds a Wednesday twice or once"
done
# In the sanitizer build, a diary that went wrong without showing it says so here.
if grep -l -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work"/diary-*.log; then
  fail "a sanitizer reported an error: $(grep -h -m3 -E 'Sanitizer|runtime error:' "$work"/diary-*.log)"
fi
echo "PASS: both machines hold both days and both Wednesdays"
