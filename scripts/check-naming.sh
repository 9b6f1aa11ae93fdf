#!/usr/bin/env bash
# Checks the house naming rule (docs/style.md) over the project's own sources with
# clang-tidy. Needs a configured build folder (its compile_commands.json).
# Usage: scripts/check-naming.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$root/build"}
folders='platform|app|calendar|storage|window|text|yearwindow|calpanel|prefs|copytool|export|examples|bench|tests'
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! run-clang-tidy -p "$dir" -j "$(nproc)" -quiet "^$root/($folders)/" >"$log" 2>&1; then
  grep -E "(warning|error): " "$log" | sort -u | head -50
  echo "naming check: names above break docs/style.md" >&2
  exit 1
fi
echo "naming check: every name follows docs/style.md"
