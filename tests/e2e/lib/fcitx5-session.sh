#!/usr/bin/env bash
# Runs a program under a virtual X display with fcitx5 and mozc, to type Japanese as a
# person with fcitx5 does: the sibling of ../shared/tools/ime-session.sh (ibus). mozc
# refuses to run as root, so as root everything runs as an ordinary user (made once,
# "fcitxtester"); as an ordinary user, as that user. Needs Xvfb, openbox, xdotool,
# dbus-daemon, fcitx5, fcitx5-mozc and fcitx5-frontend-qt6 (scripts/install-deps.sh).
#
#   tests/e2e/lib/fcitx5-session.sh start [DISPLAY_NUMBER]   # e.g. 62; prints the display
#   tests/e2e/lib/fcitx5-session.sh run PROGRAM [ARGS...]    # starts PROGRAM as that user
#                                      (with the variables of PN_SESSION_ENV, "A=1 B=2")
#   tests/e2e/lib/fcitx5-session.sh im                       # the input method now active
#   tests/e2e/lib/fcitx5-session.sh stop
#
# Then drive it: DISPLAY=:62 xdotool key ctrl+space (mozc on); xdotool type nihongo;
# xdotool key space Return; DISPLAY=:62 import -window root shot.png. Ctrl+Space turns
# mozc off again. Exit status 77 when fcitx5 or mozc cannot run here.
set -eu
cmd=${1:-}
shift || true
if [ "$(id -u)" -eq 0 ]; then
  user=fcitxtester
else
  user=$(id -un)
fi
home_of() { getent passwd "$user" | cut -d: -f6; }
as_user() {
  if [ "$(id -u)" -eq 0 ]; then
    su -s /bin/bash "$user" -c "$*"
  else
    bash -c "$*"
  fi
}
state() { echo "$(home_of)/.fcitx5-session"; }
need() {
  local tool
  for tool in Xvfb openbox xdotool dbus-daemon fcitx5 fcitx5-remote; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
  done
  [ -x /usr/lib/mozc/mozc_server ] || { echo "SKIPPED: fcitx5-mozc is not installed"; exit 77; }
  ls /usr/lib/*/qt6/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so \
    >/dev/null 2>&1 || { echo "SKIPPED: fcitx5-frontend-qt6 is not installed"; exit 77; }
}

case "$cmd" in
start)
  need
  n=${1:-62}
  if [ "$(id -u)" -eq 0 ] && ! id "$user" >/dev/null 2>&1; then
    useradd -m "$user" || { echo "SKIPPED: cannot make the user $user"; exit 77; }
  fi
  h=$(home_of)
  s=$(state)
  as_user "mkdir -p '$s' '$h/run' '$h/.config/fcitx5' && chmod 700 '$h/run'"
  # One group: the keyboard, and mozc as the input method Ctrl+Space turns on.
  as_user "printf '%s\n' '[Groups/0]' 'Name=Default' 'Default Layout=us' 'DefaultIM=mozc' '' \
    '[Groups/0/Items/0]' 'Name=keyboard-us' 'Layout=' '' '[Groups/0/Items/1]' 'Name=mozc' \
    'Layout=' '' '[GroupOrder]' '0=Default' > '$h/.config/fcitx5/profile'"
  Xvfb ":$n" -screen 0 1280x900x24 -nolisten tcp >"$s/xvfb.log" 2>&1 &
  echo $! >"$s/xvfb.pid"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  [ "$(id -u)" -eq 0 ] && DISPLAY=":$n" xhost "+SI:localuser:$user" >/dev/null 2>&1 || true
  echo ":$n" >"$s/display"
  as_user "cd '$h'; dbus-daemon --session --fork --print-address=1 --print-pid=1 > '$s/bus'"
  as_user "export DISPLAY=:$n XDG_RUNTIME_DIR='$h/run' \
    DBUS_SESSION_BUS_ADDRESS=\$(sed -n 1p '$s/bus'); \
    (openbox --sm-disable >'$s/openbox.log' 2>&1 &); \
    (fcitx5 --disable=wayland,waylandim,kimpanel,notificationitem >'$s/fcitx5.log' 2>&1 &)"
  for _ in $(seq 100); do
    as_user "DISPLAY=:$n DBUS_SESSION_BUS_ADDRESS=\$(sed -n 1p '$s/bus') fcitx5-remote" \
      >/dev/null 2>&1 && break
    sleep 0.1
  done
  if ! as_user "DISPLAY=:$n DBUS_SESSION_BUS_ADDRESS=\$(sed -n 1p '$s/bus') fcitx5-remote" \
    >/dev/null 2>&1; then
    echo "SKIPPED: fcitx5 did not start: $(tail -3 "$s/fcitx5.log")"
    exit 77
  fi
  echo "display :$n ready with fcitx5 (mozc on Ctrl+Space)"
  ;;
run)
  h=$(home_of)
  s=$(state)
  d=$(cat "$s/display")
  prog=$(readlink -f "$1")
  shift
  args=""
  for a in "$@"; do args="$args '$a'"; done
  as_user "export DISPLAY=$d XDG_RUNTIME_DIR='$h/run' DBUS_SESSION_BUS_ADDRESS=\$(sed -n 1p '$s/bus') \
    QT_QPA_PLATFORM=xcb QT_IM_MODULE=fcitx GTK_IM_MODULE=fcitx XMODIFIERS=@im=fcitx; \
    ${PN_SESSION_ENV:+export $PN_SESSION_ENV;} cd '$h'; nohup '$prog' $args >'$s/prog.log' 2>&1 & echo \$! >'$s/prog.pid'"
  echo "started $(basename "$prog") on $d (log: $s/prog.log)"
  ;;
im)
  s=$(state)
  as_user "DISPLAY=$(cat "$s/display") DBUS_SESSION_BUS_ADDRESS=\$(sed -n 1p '$s/bus') \
    fcitx5-remote -n"
  ;;
stop)
  s=$(state)
  [ -d "$s" ] || exit 0
  [ -f "$s/prog.pid" ] && kill "$(cat "$s/prog.pid")" 2>/dev/null || true
  if [ -f "$s/bus" ]; then
    as_user "DBUS_SESSION_BUS_ADDRESS=\$(sed -n 1p '$s/bus') fcitx5-remote -e" >/dev/null 2>&1 || true
    kill "$(sed -n 2p "$s/bus")" 2>/dev/null || true
  fi
  [ -f "$s/xvfb.pid" ] && kill "$(cat "$s/xvfb.pid")" 2>/dev/null || true
  # mozc's server outlives fcitx5; the session's own user runs nothing else.
  if [ "$(id -u)" -eq 0 ]; then
    for p in $(pgrep -u "$user" 2>/dev/null); do kill "$p" 2>/dev/null || true; done
  fi
  rm -f "$s/prog.pid" "$s/xvfb.pid" "$s/bus"
  echo stopped
  ;;
*)
  sed -n '2,17p' "$0"
  exit 2
  ;;
esac
