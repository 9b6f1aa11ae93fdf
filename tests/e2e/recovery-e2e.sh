#!/usr/bin/env bash
# The recovery record end to end, in a real window: types into a pane of the diary
# under Xvfb, makes the text red, kills the diary with SIGKILL, starts it again,
# answers "Later" (Escape: the record is kept and offered again), then "Restore", and
# saves (Escape at the save question first keeps the diary running with its text); the
# year file must hold the text and the red run.
# Then SIGHUP and SIGTERM (also at the save question): the diary writes the record at
# once and ends.
# Usage: recovery-e2e.sh PROGRAM. Exit 77 (skipped) without Xvfb, openbox or xdotool.
set -euo pipefail

program=$(realpath "$1")
. "$(dirname "$0")/lib/x-session.sh"
x_session_need Xvfb openbox xprop xdotool python3 getfattr

work=$(mktemp -d /tmp/pn-recovery-e2e-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  x_session_stop
  [ "${KEEP:-}" = 1 ] || rm -rf "$work"
}
trap cleanup EXIT

x_session_start "$work" || { echo "recovery-e2e: no display"; exit 1; }

mkdir -p "$work/home/.config"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
data="$XDG_CONFIG_HOME/Plenna"
record="$data/Pn-Recovery"

fail() {
  echo "recovery-e2e: $* (line ${BASH_LINENO[1]:-?})"
  tail -n 5 "$work/diary.log" 2>/dev/null
  [ "${KEEP:-}" = 1 ] && import -window root "$work/failure.png" 2>/dev/null
  exit 1
}

start_diary() {
  "$program" >>"$work/diary.log" 2>&1 &
  diary=$!
  pids+=($diary)
}

# Waits for a shown window whose name (or, with a second argument, class) matches;
# its id in $window. Alerts have no name of their own.
wait_window() {
  window=""
  local by=--name
  [ $# -gt 1 ] && by=--class
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible "$by" "$1" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && return 0
    sleep 0.1
  done
  fail "no window \"$1\""
}

wait_record_holding() {
  for _ in $(seq 50); do
    if [ -f "$record" ] && grep -aq "$1" "$record"; then return 0; fi
    sleep 0.1
  done
  fail "no recovery record holding \"$1\""
}

# 1. Type into today's pane (it has the focus), make it red, and let the record be taken.
start_diary
wait_window '^Plenna Diary$'
sleep 0.5
xdotool type --delay 20 "Rescued after a kill"
xdotool key shift+Home
xdotool mousemove 209 29 click 1 # Font
sleep 0.4
xdotool mousemove 229 72 # Color
sleep 0.4
xdotool mousemove 439 72
sleep 0.2
xdotool mousemove 439 94 click 1 # Red
sleep 0.3
xdotool key End
wait_record_holding "Rescued after a kill"
sleep 2.5 # the colour too
kill -KILL "$diary"
wait "$diary" 2>/dev/null || true
[ ! -e "$data/2026.pn" ] || [ ! -e "$data/$(date +%Y).pn" ] || fail "the year was saved before the kill"

# 2. Start again: the question comes first; Escape ("Later") keeps the record aside.
start_diary
wait_window 'PlennaDiary' class # the question, before any other window
xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 0.3
xdotool key Escape
wait_window '^Plenna Diary$'
sleep 0.5
[ ! -e "$record" ] || fail "\"Later\" left the record where this run writes its own"
kept=("$record".kept-*)
[ -f "${kept[0]}" ] && grep -aq "Rescued after a kill" "${kept[0]}" ||
  fail "\"Later\" did not keep the record"
xdotool key ctrl+q
for _ in $(seq 50); do kill -0 "$diary" 2>/dev/null || break; sleep 0.1; done
kill -0 "$diary" 2>/dev/null && fail "the diary with nothing unsaved did not quit"

# 3. The next start offers it again; "Restore" (its default button) brings it back.
start_diary
wait_window 'PlennaDiary' class
xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 0.3
xdotool key Return
wait_window '^Plenna Diary$'
sleep 0.5
# Quit: Escape at the save question keeps the diary running with its text.
xdotool key ctrl+q
wait_window 'Save File'
sleep 0.5
xdotool key Escape
sleep 1
kill -0 "$diary" 2>/dev/null || fail "Escape at the save question ended the diary"
[ -n "$(xdotool search --onlyvisible --name '^Save File$' 2>/dev/null)" ] &&
  fail "Escape did not close the save question"
# Then Quit and "Yes" (the default button of the save question) saves.
xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Plenna Diary$' | head -1)"
xdotool key ctrl+q
wait_window 'Save File'
sleep 0.5
xdotool key Return
for _ in $(seq 50); do kill -0 "$diary" 2>/dev/null || break; sleep 0.1; done
kill -0 "$diary" 2>/dev/null && fail "the diary did not quit"
year_file="$data/$(date +%Y).pn"
[ -f "$year_file" ] || fail "no year file after the save"
grep -q "Rescued after a kill" "$year_file" || fail "the restored text is not in the saved year"
[ ! -e "$record" ] || fail "the save left the recovery record"
[ ! -e "${kept[0]}" ] || fail "the restored record was kept as well"

# The red run: the style that the run at the text's offset uses is red.
python3 - "$year_file" <<'PY' || fail "the restored text is not red"
import struct, subprocess, sys
path = sys.argv[1]
text = open(path, 'rb').read()
at = text.index(b"Rescued after a kill")
raw = subprocess.run(["getfattr", "--only-values", "-n", "user.be.styles", path],
                     capture_output=True, check=True).stdout[4:]
assert raw[:4] == b"PNRA"
styles, runs = struct.unpack(">II", raw[12:20])
pos, table = 20, []
for _ in range(styles):
    pos += 4 + 4 + 4 + 2 + 4 + 1
    colour = raw[pos:pos + 4]
    pos += 4
    pos += 1 + raw[pos]
    pos += 1 + raw[pos]
    table.append(colour)
def varint():
    global pos
    value, shift = 0, 0
    while True:
        byte = raw[pos]; pos += 1
        value |= (byte & 0x7f) << shift; shift += 7
        if byte < 0x80:
            return value
offset, style_at = 0, None
for _ in range(runs):
    offset += varint()
    style = varint()
    if offset <= at + 2:
        style_at = style
sys.exit(0 if table[style_at][:3] == b"\xff\x00\x00" else 1)
PY

# 4. SIGHUP and SIGTERM: the record is written at once, and the diary ends; also while
# the save question waits for an answer.
start_diary
wait_window '^Plenna Diary$'
sleep 0.5
xdotool type --delay 20 "Written at logout"
kill -HUP "$diary"
for _ in $(seq 50); do kill -0 "$diary" 2>/dev/null || break; sleep 0.1; done
kill -0 "$diary" 2>/dev/null && fail "the diary did not end on SIGHUP"
grep -aq "Written at logout" "$record" || fail "SIGHUP did not write the record"
# SIGTERM while the start-up question waits: the diary ends, the record stays.
start_diary
wait_window 'PlennaDiary' class
kill -TERM "$diary"
for _ in $(seq 100); do kill -0 "$diary" 2>/dev/null || break; sleep 0.1; done
kill -0 "$diary" 2>/dev/null && fail "the diary did not end on SIGTERM at the start-up question"
grep -aq "Written at logout" "$record" || fail "SIGTERM at the start-up question lost the record"
start_diary
wait_window 'PlennaDiary' class
xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 0.3
xdotool key Tab space # the ring from "Restore" round to "Discard"
wait_window '^Plenna Diary$'
sleep 0.5
xdotool type --delay 10 "Asked, then logged out"
xdotool key ctrl+q
wait_window 'Save File'
kill -TERM "$diary"
for _ in $(seq 50); do kill -0 "$diary" 2>/dev/null || break; sleep 0.1; done
kill -0 "$diary" 2>/dev/null && fail "the diary did not end on SIGTERM"
grep -aq "Asked, then logged out" "$record" || fail "SIGTERM at the save question lost the text"
echo "recovery-e2e: passed"
