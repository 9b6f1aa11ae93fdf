#!/usr/bin/env bash
# The real program on a real X display (Xvfb and openbox): start it, type into
# today's pane, start it a second time (that start ends with 0 and leaves one week
# window), quit with Ctrl+Q and Enter for "Yes", and find the text in the year file
# with its "styles" and "lenStyles" attributes, the line restyled to 18 among them.
# On the way, File > Help hands the build folder's PlennaHelp (share/plenna-diary beside
# the program's folder, as in an installation) to the viewer (a stand-in for xdg-open
# that notes what it was given).
# Usage: type-restyle-e2e.sh PROGRAM. Exit 77 (skipped) where Xvfb, openbox or xdotool
# is missing.
set -euo pipefail
program=$1
. "$(dirname "$0")/lib/x-session.sh"
x_session_need Xvfb openbox xprop xdotool getfattr

work=$(mktemp -d /tmp/pn-e2e-XXXXXX)
diary=""
cleanup() {
  [ -n "$diary" ] && kill -9 "$diary" 2>/dev/null || true
  wait "$diary" 2>/dev/null || true
  x_session_stop
  [ "${KEEP:-}" = 1 ] || rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  [ -f "$work/diary.log" ] && sed 's/^/  diary: /' "$work/diary.log"
  exit 1
}

x_session_start "$work" || fail "no display"

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/viewer.log"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

"$program" >"$work/diary.log" 2>&1 &
diary=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Plenna Diary$' | head -1) ||
  fail "no week window"
xdotool windowfocus --sync "$window"

# File > Help: the menu's title sits at x 20 of the menu bar.
xdotool mousemove --window "$window" 20 10 click 1
sleep 0.3
xdotool key Down Down Return
for _ in $(seq 50); do
  [ -s "$work/viewer.log" ] && break
  sleep 0.1
done
help=$(cd "$(dirname "$program")/.." && pwd -P)/share/plenna-diary/PlennaHelp
grep -qx "$help" "$work/viewer.log" 2>/dev/null ||
  fail "Help did not hand $help to the viewer: $(cat "$work/viewer.log" 2>/dev/null)"

# Today's pane has the focus: type, select the line and make it 18 through the Font
# menu (its title sits at x 160 of the menu bar; the keys walk Size to "18").
xdotool type --delay 15 "Dear diary, a quiet evening."
xdotool key shift+Home
xdotool mousemove --window "$window" 160 10 click 1
sleep 0.3
xdotool key Down Right Down Down Down Down Return
sleep 0.3

# A second start reaches the first and leaves; there is still one week window.
status=0
timeout 15 "$program" >>"$work/diary.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with $status"
count=$(xdotool search --onlyvisible --name '^Plenna Diary$' | wc -l)
[ "$count" -eq 1 ] || fail "$count week windows after the second start"
kill -0 "$diary" 2>/dev/null || fail "the first diary is gone"

xdotool windowfocus --sync "$window"
xdotool key ctrl+q
timeout 10 xdotool search --sync --onlyvisible --name '^Save File$' >/dev/null ||
  fail "Quit did not ask to save"
xdotool key Return
for _ in $(seq 100); do
  kill -0 "$diary" 2>/dev/null || break
  sleep 0.1
done
status=0
wait "$diary" || status=$?
diary=""
[ "$status" -eq 0 ] || fail "the diary ended with $status"

year=$(ls "$XDG_CONFIG_HOME/Plenna/" | grep -E '^[0-9]+\.pnj?$' | head -1) || true
file="$XDG_CONFIG_HOME/Plenna/$year"
[ -n "$year" ] && [ -f "$file" ] || fail "no year file was written"
grep -q "Dear diary, a quiet evening." "$file" || fail "the typed text is not in $year"
for attribute in styles lenStyles; do
  getfattr --only-values -n "user.be.$attribute" "$file" >/dev/null 2>&1 ||
    fail "$year has no $attribute"
done
# Sizes are big-endian floats in the runs: 18.0 is 41900000.
getfattr -e hex -n user.be.styles "$file" 2>/dev/null | grep -q 41900000 ||
  fail "the styles of $year hold no run of size 18"
echo "PASSED: Help reached the viewer, typed and restyled, a second start left, Quit saved $year with its styles"
