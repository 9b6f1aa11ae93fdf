#!/usr/bin/env bash
# Installs what is missing, builds, and starts the diary.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
program="$root/build/app/PlennaDiary"
if [ -x "$program" ]; then
  exec "$program"
fi
echo "Everything is built; the diary program itself is not there yet."
