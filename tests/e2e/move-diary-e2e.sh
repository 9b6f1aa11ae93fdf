#!/usr/bin/env bash
# Moving a diary to a second home, end to end. The diary of a first home holds this
# year written full (2 MB, 20,000 style runs: its "styles" spill into the folder's
# attribute store). The real program, under Xvfb and openbox, gets typed into with X key
# events and styled through the Font menu by keys (F10): a line made 18 and black, one 24
# and red; it steps a year forward month by month (saving this year at the question),
# writes a line of 14 in blue in the next year, goes back to today (saving that year), steps a week forth
# and back, writes in a single-day window (Ctrl+E, Ctrl+W), finds typed text with the
# find window of the year file window (Ctrl+F, Ctrl+N) and quits with Ctrl+Q and "Yes".
# The year files and their attributes are checked on disk and through --export.
# Then the folder is copied into a second home with Replix -a and into a third with
# GNU cp -a; the diary in each new home shows the text and its styles, and keeps them
# through a save of its own. Last, the move to an account with another user id (root
# copies, then chown -R): Replix -a keeps every style, cp -a loses the ones that spilled
# into the attribute store, which is named after its old owner.
# Usage: move-diary-e2e.sh PLENNADIARY REPLIX WRITE_BENCH_YEAR. Exit 77 (skipped) where
# a tool is missing. The last part needs root (other user ids) and is left out without.
set -euo pipefail
program=$(realpath "$1")
replix=$(realpath "$2")
write_year=$(realpath "$3")
. "$(dirname "$0")/lib/x-session.sh"
x_session_need Xvfb openbox xprop xdotool xclip getfattr python3 setpriv cp

work=$(mktemp -d /tmp/pn-move-e2e-XXXXXX)
# The other accounts' homes lie in it.
chmod 755 "$work"
diary=""
cleanup() {
  if [ -n "$diary" ]; then
    kill -9 "$diary" 2>/dev/null || true
    wait "$diary" 2>/dev/null || true
  fi
  x_session_stop
  [ "${KEEP:-}" = 1 ] || rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $* (line ${BASH_LINENO[0]:-?})"
  [ "${KEEP:-}" = 1 ] && [ -n "${DISPLAY:-}" ] && import -window root "$work/failure.png" 2>/dev/null
  [ -f "$work/diary.log" ] && tail -n 5 "$work/diary.log" | sed 's/^/  diary: /'
  exit 1
}

x_session_start "$work" || fail "no display"

this_year=$(date +%Y)
next_year=$((this_year + 1))
uid=$(id -u)
# Two accounts that exist only by their numbers.
old_owner=64101
new_owner=64102

use_home() {
  export HOME="$1" XDG_CONFIG_HOME="$1/.config" XDG_RUNTIME_DIR="$1/run"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  folder="$XDG_CONFIG_HOME/Plenna"
}

start_diary() {
  "$program" >>"$work/diary.log" 2>&1 &
  diary=$!
  week=$(x_session_wait_window '^Plenna Diary$') || fail "no week window"
  sleep 0.5
  xdotool windowactivate --sync "$week"
}

quit_with_yes() {
  xdotool windowactivate --sync "$week"
  xdotool key ctrl+q
  x_session_wait_window '^Save File$' >/dev/null || fail "Quit did not ask to save"
  xdotool key Return
  local status=0
  for _ in $(seq 100); do
    kill -0 "$diary" 2>/dev/null || break
    sleep 0.1
  done
  wait "$diary" || status=$?
  diary=""
  [ "$status" -eq 0 ] || fail "the diary ended with $status"
}

# Presses a step key; answers "Yes" when the diary asks within SECONDS (default 3) to
# save the year it leaves. True when it asked.
step() { # KEY [SECONDS]
  xdotool key "$1"
  for _ in $(seq $((${2:-3} * 10))); do
    if xdotool search --onlyvisible --name '^Save File$' >/dev/null 2>&1; then
      sleep 0.2
      xdotool key Return
      sleep 0.5
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# True once FILE holds TEXT, within ten seconds: a save answered at a question is written
# after the question closes, later still in a sanitizer build on a busy machine.
file_gets() { # FILE TEXT
  for _ in $(seq 100); do
    grep -qF "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# The diary's shown windows; an open menu is a window of its own, without a name.
windows() { xdotool search --onlyvisible --class '^org\.plenna\.PlennaDiary$' 2>/dev/null | sort || true; }

# Presses a key that opens a menu, and waits until it shows: keys pressed before it
# takes the keyboard would reach the text instead.
key_opening_menu() {
  local before
  before=$(windows)
  xdotool key "$1"
  for _ in $(seq 100); do
    if [ -n "$(comm -13 <(echo "$before") <(windows))" ]; then
      sleep 0.1
      return 0
    fi
    sleep 0.05
  done
  fail "$1 opened no menu"
}

# The Font menu by keys: F10 opens File, three to the right is Font. Its Size goes down
# the sizes 9 10 12 14 18 24 ..., its Color the colours Black Red Green Blue ...
font_menu() { # ITEM (1 Size, 2 Color) STEPS (how far below the first choice)
  local closed
  closed=$(windows)
  key_opening_menu F10
  key_opening_menu Right # Edit
  key_opening_menu Right # Search
  key_opening_menu Right # Font
  for _ in $(seq "$1"); do xdotool key Down; done
  key_opening_menu Right
  for _ in $(seq "$2"); do xdotool key Down; done
  xdotool key Return
  for _ in $(seq 100); do
    [ "$(windows)" = "$closed" ] && return 0
    sleep 0.05
  done
  fail "the Font menu stayed open"
}
size_menu() { font_menu 1 "$1"; }
colour_menu() { font_menu 2 "$1"; }

# The style (font size and colour) of the exported text that holds the phrase, as the
# diary reads the year file: "18px #000000", "none" without style runs, "missing"
# without the phrase, "mixed" when it spans two styles.
runner=() # a prefix for the export, to run it as another user
style_of() { # YEAR PHRASE
  "${runner[@]}" "$program" --export "$1" --html 2>>"$work/export.log" | python3 -c '
import html.parser, re, sys
phrase = sys.argv[1]
class Runs(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.style, self.parts = None, []
    def handle_starttag(self, tag, attrs):
        if tag == "span":
            self.style = dict(attrs).get("style", "")
    def handle_endtag(self, tag):
        if tag == "span":
            self.style = None
    def handle_data(self, data):
        self.parts.append((self.style, data))
runs = Runs()
runs.feed(sys.stdin.read())
text = "".join(data for _, data in runs.parts)
at = text.find(phrase)
if at < 0:
    sys.exit(print("missing"))
start, styles = 0, set()
for style, data in runs.parts:
    end = start + len(data)
    if start < at + len(phrase) and at < end:
        styles.add(style)
    start = end
if styles == {None}:
    sys.exit(print("none"))
if len(styles) != 1:
    sys.exit(print("mixed"))
style = styles.pop()
size = re.search(r"font-size:([0-9.]+px)", style)
colour = re.search(r"color:(#[0-9a-f]{6})", style)
print(size.group(1), colour.group(1))
' "$2"
}

expect_style() { # YEAR PHRASE EXPECTED WHERE
  local got
  got=$(style_of "$1" "$2")
  [ "$got" = "$3" ] || fail "$4: \"$2\" of $1 reads as \"$got\", not \"$3\""
}

# Where a year file's "styles" live: "inline", or "store" when the attribute is a
# reference to a companion that exists in the attribute store of the file's owner.
styles_place() { # FILE
  local value id owner
  value=$(getfattr -e hex -n user.be.styles "$1" 2>/dev/null | sed -n 's/^user.be.styles=0x//p')
  if [ -z "$value" ]; then
    echo "absent"
    return
  fi
  if [ "${value:8:8}" = 504e5241 ]; then
    echo "inline"
  elif [ "${value:8:16}" = 00504e41524546ff ] && [ ${#value} -eq 72 ]; then
    id=${value:24:32}
    owner=$(stat -c %u "$1")
    if [ -f "$(dirname "$1")/.be-attrs-$owner/$id" ]; then echo "store"; else echo "dangling"; fi
  else
    echo "unknown"
  fi
}

# --- 1. The first home: this year written full, then a day of typing.
use_home "$work/home1"
mkdir -m 700 "$folder"
QT_QPA_PLATFORM=offscreen "$write_year" "$folder" 2>>"$work/diary.log" ||
  fail "the busy year was not written"
[ "$(styles_place "$folder/$this_year.pn")" = store ] ||
  fail "the busy year's styles did not spill into the attribute store"

start_diary
# Today's pane has the focus, its caret at the start of the day's text.
xdotool type --delay 15 "Moving day: packed the books."
xdotool key Return
xdotool type --delay 15 "The red line."
xdotool key Return Up Up Home shift+End
# Each typed line gets both its size and colour: the runs it was typed into vary by day.
size_menu 4   # 18
colour_menu 0 # Black
xdotool key Down Home shift+End
size_menu 5   # 24
colour_menu 1 # Red
xdotool key End

# A year forward, a month at a time: crossing into the next year asks to save this one.
crossed=""
for _ in $(seq 12); do
  if step ctrl+Up; then
    crossed=1
    break
  fi
done
[ -n "$crossed" ] || fail "twelve months forward never asked to save $this_year"
[ -f "$folder/$next_year.pn" ] && fail "$next_year was written before anything was typed in it"
file_gets "$folder/$this_year.pn" "The red line." || fail "the save at the crossing missed the text"
# The same pane has the focus in the new year's week.
xdotool type --delay 15 "Arrived in the new year."
xdotool key shift+Home
size_menu 3   # 14
colour_menu 3 # Blue
xdotool key End
# Back to today, across the year again: that year is saved at the question.
step ctrl+space 15 || fail "going back to today did not ask to save $next_year"
[ -f "$folder/$next_year.pn" ] || fail "\"Yes\" did not write $next_year"
step ctrl+Right || true
step ctrl+Left || true

# A single-day window: written in, closed; its text goes back into the week.
xdotool key ctrl+e
day=$(x_session_wait_window '^\*\*.*\*\*$') || fail "Expand opened no single-day window"
xdotool windowactivate --sync "$day"
xdotool key ctrl+End Return
xdotool type --delay 15 "Written in its own window."
xdotool key ctrl+w
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^\*\*.*\*\*$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^\*\*.*\*\*$' >/dev/null 2>&1 &&
  fail "Close left the single-day window open"

# The find window of the year file window: "Find" selects the typed text there, which
# Copy hands to the desktop's clipboard.
years=$(x_session_wait_window "^$this_year\\.pn\$") || fail "no year file window"
xdotool windowactivate --sync "$years"
xdotool key ctrl+f
find=$(x_session_wait_window '^Find$') || fail "Ctrl+F opened no find window"
xdotool windowactivate --sync "$find"
xdotool type --delay 15 "PACKED THE BOOKS"
xdotool key Return
sleep 0.5
xdotool windowactivate --sync "$years"
xdotool key ctrl+c
sleep 0.3
found=$(xclip -o -selection clipboard 2>/dev/null || true)
[ "$found" = "packed the books" ] || fail "Find selected \"$found\""
xdotool key ctrl+n
sleep 0.5
xdotool search --onlyvisible --name '^Find$' >/dev/null 2>&1 && fail "Cancel left the find window open"

quit_with_yes

# --- 2. On disk in the first home.
for phrase in "Moving day: packed the books." "The red line." "Written in its own window."; do
  grep -qF "$phrase" "$folder/$this_year.pn" || fail "\"$phrase\" is not in $this_year.pn"
done
grep -qF "Arrived in the new year." "$folder/$next_year.pn" || fail "the new year's line is lost"
for year in "$this_year" "$next_year"; do
  getfattr --only-values -n user.be.lenStyles "$folder/$year.pn" >/dev/null 2>&1 ||
    fail "$year.pn has no lenStyles"
done
[ "$(styles_place "$folder/$this_year.pn")" = store ] || fail "$this_year.pn's styles are not in the store"
[ "$(styles_place "$folder/$next_year.pn")" = inline ] || fail "$next_year.pn's styles are not inline"
companions=$(find "$folder/.be-attrs-$uid" -type f | wc -l)
[ "$companions" -eq 1 ] || fail "the store holds $companions values, not the one the year refers to"

# What the diary reads from a home: the styles typed, and the busy year's own runs.
check_styles() { # WHERE
  expect_style "$this_year" "Moving day: packed the books." "18px #000000" "$1"
  expect_style "$this_year" "The red line." "24px #ff0000" "$1"
  expect_style "$next_year" "Arrived in the new year." "14px #0000ff" "$1"
}
check_styles "the first home"
runs_first=$("$program" --export "$this_year" --html | grep -c '<span style=' || true)
[ "$runs_first" -gt 1000 ] || fail "the busy year exports $runs_first style runs"

# --- 3. A move: the folder copied into a new home, the diary started there, one more
# line typed and saved by it; the text and every style are there before and after.
move_to() { # HOME COPY-COMMAND...
  local from=$folder
  use_home "$1"
  shift
  "$@" "$from" "$XDG_CONFIG_HOME/" || fail "$* failed"
  for year in "$this_year" "$next_year"; do
    cmp -s "$from/$year.pn" "$folder/$year.pn" || fail "$1: the text of $year.pn differs"
  done
  check_styles "copied with $1"
  start_diary
  xdotool type --delay 15 "Unpacked."
  quit_with_yes
  grep -qF "Unpacked." "$folder/$this_year.pn" || fail "$1: the new home's save lost its line"
  check_styles "saved in the new home after $1"
  [ "$("$program" --export "$this_year" --html | grep -c '<span style=' || true)" -gt 1000 ] ||
    fail "$1: the busy year lost style runs"
  folder=$from
}
move_to "$work/home2" "$replix" -a
[ "$(styles_place "$work/home2/.config/Plenna/$this_year.pn")" = store ] ||
  fail "Replix -a left the big styles without their store value"
move_to "$work/home3" cp -a
# cp -a copies the store folder as it is, and the reference with the file: for the
# same owner, the copy reads as the original.
[ "$(styles_place "$work/home3/.config/Plenna/$this_year.pn")" = store ] ||
  fail "cp -a left the big styles without their store value"

if [ "$uid" -ne 0 ]; then
  echo "PASSED: typed, styled, stepped across $this_year/$next_year, saved; Replix -a and cp -a" \
    "copies keep text and styles for the same owner (the hand-over to another account" \
    "needs root and was left out)"
  exit 0
fi

# --- 4. To an account with another user id: root copies the old account's diary and
# hands it over with chown -R. The store keeps the old owner's id in its name, so the
# new owner's diary does not find it; Replix writes the values anew, in a store the
# new owner's diary reads.
as() { # UID COMMAND...: runs it as that user, in that user's home
  local id=$1
  shift
  setpriv --reuid="$id" --regid="$id" --clear-groups \
    env HOME="$work/account-$id" XDG_CONFIG_HOME="$work/account-$id/.config" "$@"
}
old_home="$work/account-$old_owner"
mkdir -p "$old_home/.config/Plenna"
chmod 700 "$old_home/.config/Plenna"
cp -a "$folder/$next_year.pn" "$old_home/.config/Plenna/"
chown -R "$old_owner:$old_owner" "$old_home"
as "$old_owner" env QT_QPA_PLATFORM=offscreen "$write_year" "$old_home/.config/Plenna" 2>/dev/null ||
  fail "the old account's busy year was not written"
[ -d "$old_home/.config/Plenna/.be-attrs-$old_owner" ] || fail "the old account has no store of its own"

# Copies the old account's folder for the new owner; sets busy (the style runs the new
# owner's diary reads in the busy year) and blue (the style of the next year's line).
hand_over() { # COPY-COMMAND...
  local new_home="$work/account-$new_owner"
  rm -rf "$new_home"
  mkdir -p "$new_home/.config"
  "$@" "$old_home/.config/Plenna" "$new_home/.config/" || fail "$* failed"
  chown -R "$new_owner:$new_owner" "$new_home"
  cmp -s "$old_home/.config/Plenna/$this_year.pn" "$new_home/.config/Plenna/$this_year.pn" ||
    fail "$*: the text of $this_year.pn differs"
  busy=$(as "$new_owner" "$program" --export "$this_year" --html | grep -c '<span style=' || true)
  runner=(as "$new_owner")
  blue=$(style_of "$next_year" "Arrived in the new year.")
  runner=()
}
hand_over "$replix" -a
[ "$busy" -gt 1000 ] || fail "Replix -a to another account: the busy year reads $busy style runs"
[ "$blue" = "14px #0000ff" ] || fail "Replix -a to another account: the blue line reads \"$blue\""
hand_over cp -a
[ "$busy" -eq 0 ] ||
  fail "cp -a to another account: the spilled styles were expected lost, $busy runs read"
[ "$blue" = "14px #0000ff" ] || fail "cp -a to another account: the inline styles read \"$blue\""

echo "PASSED: typed, styled, stepped across $this_year/$next_year, saved; Replix -a and cp -a" \
  "copies keep text and styles for the same owner; handed to another account, cp -a loses" \
  "the spilled styles and Replix -a keeps them"
