# A display of its own for an end-to-end run: Xvfb on a free display number with openbox
# on it, and its tear-down. Sourced by the scripts in tests/e2e/ (bash).
#
#   x_session_need Xvfb openbox xdotool ...   exit 77 (skipped) when a tool is missing
#   x_session_start WORK [WxHxD]              Xvfb and openbox up, DISPLAY exported
#   x_session_stop                            openbox and Xvfb ended, the display gone
#   x_session_wait_window PATTERN [class]     the id of the first shown window whose
#                                             name (or class) matches, within 60 s
#   x_session_at_noon DAY PROGRAM [ARG...]    runs PROGRAM with its clock set to noon
#                                             of DAY (YYYY-MM-DD) and running from there

# In the sanitizer build the programs leave the session bus library's buffer behind,
# which is not theirs to free (tests/support/lsan.supp).
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../support" && pwd)/lsan.supp"

# Exits 77, the tests' "skipped", naming the first tool that is missing.
x_session_need() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
      exit 77
    fi
  done
}

x_session_xvfb=""
x_session_wm=""
x_session_number=""

# Starts Xvfb on a display number it picks itself (-displayfd: no two runs race for one)
# and openbox on it. -noreset keeps the display as it is when its last client leaves,
# which a diary started again would otherwise meet half torn down. Logs go to WORK.
x_session_start() {
  local work=$1 screen=${2:-1024x768x24}
  local pipe="$work/x-session-display"
  rm -f "$pipe"
  mkfifo "$pipe"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$pipe" >"$work/xvfb.log" 2>&1 &
  x_session_xvfb=$!
  if ! read -r -t 15 x_session_number <"$pipe" || [ -z "$x_session_number" ]; then
    echo "x-session: Xvfb did not start: $(cat "$work/xvfb.log")"
    return 1
  fi
  export DISPLAY=":$x_session_number"

  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  x_session_wm=$!
  # A window mapped while the window manager is still starting may never be shown:
  # wait until it has taken the screen.
  local _
  for _ in $(seq 100); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
      return 0
    fi
    sleep 0.1
  done
  echo "x-session: openbox did not take the display: $(cat "$work/openbox.log")"
  return 1
}

# Ends openbox, then Xvfb, and waits until the display's socket and lock are gone, so
# that the next run may take the number. Safe to call twice, and before a start.
x_session_stop() {
  local pid _
  for pid in "$x_session_wm" "$x_session_xvfb"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  x_session_wm=""
  x_session_xvfb=""
  if [ -n "$x_session_number" ]; then
    for _ in $(seq 100); do
      [ -e "/tmp/.X11-unix/X$x_session_number" ] || [ -e "/tmp/.X$x_session_number-lock" ] ||
        break
      sleep 0.1
    done
    x_session_number=""
  fi
}

# Prints the id of the first shown window whose name (or, with "class", class) matches
# the extended regular expression; fails after 60 seconds (the sanitizer build on a
# busy machine is slow to show its first window).
x_session_wait_window() {
  local by=--name _ id
  [ "${2:-}" = class ] && by=--class
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible "$by" "$1" 2>/dev/null | head -1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Runs a program whose clock reads noon of the given day (YYYY-MM-DD) and runs on from
# there; its monotonic clock is left alone. The clock's library is preloaded, so it
# comes before the address sanitizer's in the sanitizer build, which must be told that
# this is fine (else the program ends at once).
x_session_at_noon() {
  local day=$1
  shift
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f "@$day 12:00:00" "$@"
}
