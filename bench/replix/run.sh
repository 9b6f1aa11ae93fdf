#!/usr/bin/env bash
# Builds Replix and its benchmark, then times Replix -a against cp -a.
# Usage: bench/replix/run.sh [BUILD_DIR] [ROUNDS] [CASES, e.g. 13]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=${1:-"$root/build"}
rounds=${2:-5}
cases=${3:-123}
[ -f "$dir/CMakeCache.txt" ] || cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j8 --target Replix replix_bench >/dev/null
"$dir/bench/replix/replix_bench" "$dir/copytool/Replix" "$rounds" "$cases"
