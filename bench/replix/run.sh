#!/usr/bin/env bash
# Builds Replix and its benchmark, then times Replix against cp and rsync -aX.
# Usage: bench/replix/run.sh [BUILD_DIR] [ROUNDS] [CASES, e.g. 135]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=${1:-"$root/build"}
rounds=${2:-5}
cases=${3:-12345}
[ -f "$dir/CMakeCache.txt" ] || cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j6 --target Replix replix_bench >/dev/null
"$dir/bench/replix/replix_bench" "$dir/copytool/Replix" "$rounds" "$cases"
