#!/usr/bin/env bash
# Runs a test program on an X display of its own (Xvfb), through Qt's X11 platform.
# Skipped (77) where Xvfb is not installed.
set -euo pipefail
command -v Xvfb > /dev/null || exit 77
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset > /dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2> /dev/null; wait "$xvfb" 2> /dev/null || true' EXIT
read -r -t 10 -u "$fd" number
# Under the leak checker, what the system's bus library keeps is not counted.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")/../../support" && pwd)/lsan.supp"
DISPLAY=":$number" QT_QPA_PLATFORM=xcb "$@"
