#!/usr/bin/env bash
# The week around New Year end to end, with the diary's clock set by faketime: on
# 31 December 2026 a text is typed into the 1 January pane of the old year's week and
# saved at Quit; the new year's file holds it. Then, as with a file written before both
# copies were kept alike, the new year's file is taken away: on 1 January 2027 the diary
# shows the text in its day from the old year's copy, and the new year's first save
# (Quit, "Yes") writes it into the new year's file.
# Usage: new-year-e2e.sh PROGRAM. Exit 77 (skipped) without Xvfb, openbox, xdotool or
# faketime.
set -euo pipefail

program=$(realpath "$1")
. "$(dirname "$0")/lib/x-session.sh"
x_session_need Xvfb openbox xprop xdotool faketime

work=$(mktemp -d /tmp/pn-new-year-e2e-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  x_session_stop
  [ "${KEEP:-}" = 1 ] || rm -rf "$work"
}
trap cleanup EXIT

x_session_start "$work" || { echo "new-year-e2e: no display"; exit 1; }

mkdir -p "$work/home/.config"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
data="$XDG_CONFIG_HOME/Plenna"

fail() {
  echo "new-year-e2e: $* (line ${BASH_LINENO[0]:-?})"
  tail -n 5 "$work/diary.log" 2>/dev/null
  [ "${KEEP:-}" = 1 ] && import -window root "$work/failure.png" 2>/dev/null
  exit 1
}

# The diary on the given day, its clock running from noon.
start_diary_on() {
  x_session_at_noon "$1" "$program" >>"$work/diary.log" 2>&1 &
  diary=$!
  pids+=($diary)
  x_session_wait_window '^Plenna Diary$' >/dev/null || fail "no diary window on $1"
  sleep 1
}

wait_end() {
  for _ in $(seq 300); do
    kill -0 "$diary" 2>/dev/null || return 0
    sleep 0.1
  done
  fail "the diary did not end"
}

# Quits with Ctrl+Q and answers "Yes" (the default) at the save question.
quit_saving() {
  xdotool key ctrl+q
  x_session_wait_window '^Save File$' >/dev/null || fail "no save question"
  sleep 0.5
  xdotool key Return
  wait_end
}

# 1 January 2027's entry in a year file: what follows its header line up to the next.
new_year_day() {
  python3 - "$1" <<'PY'
import sys
text = open(sys.argv[1], encoding="utf-8").read()
start = text.index("**Jan  1 Fri**\n") + 15
print(repr(text[start:text.index("**Jan  2 Sat**", start)]))
PY
}

# 1. 31 December: the week of 27 December; a click into the sixth pane, 1 January's.
start_diary_on 2026-12-31
xdotool mousemove 600 600 click 1
sleep 0.3
xdotool type --delay 20 "Written on the eve"
quit_saving
typed=$(new_year_day "$data/2026.pn")
case "$typed" in *"Written on the eve"*) ;; *) fail "2026.pn holds $typed on 1 January" ;; esac
[ "$(new_year_day "$data/2027.pn")" = "$typed" ] ||
  fail "2027.pn holds $(new_year_day "$data/2027.pn") on 1 January, 2026.pn $typed"

# 2. A new year's file without the day (as the diary wrote before): 1 January shows the
#    old year's copy, and the first save of the new year writes it there.
rm "$data/2027.pn"
start_diary_on 2027-01-01
quit_saving
[ "$(new_year_day "$data/2027.pn")" = "$typed" ] ||
  fail "after the new year's first save, 2027.pn holds $(new_year_day "$data/2027.pn")"
echo "new-year-e2e: passed"
