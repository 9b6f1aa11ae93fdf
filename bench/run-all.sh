#!/usr/bin/env bash
# Runs every diary benchmark in turn and prints one table of their figures, headed by
# the date, the machine and its load (what the README's benchmark table shows). Builds
# nothing: build first (scripts/build.sh build). Each benchmark's own output goes to a
# log beside it. Replix has its own (bench/replix/run.sh). About ten minutes.
#
#   bench/run-all.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$root/build"}
bench="$dir/bench"
programs=(diary/diary_start_bench diary/diary_step_bench yearfile/yearfile_bench
  find/find_bench findall/findall_bench recovery/recovery_bench merge/merge_bench
  textview/textview_bench)
for program in "${programs[@]}"; do
  if [ ! -x "$bench/$program" ]; then
    echo "run-all: $bench/$program is missing; build first (scripts/build.sh $dir)" >&2
    exit 2
  fi
done

log=$(mktemp -d /tmp/pn-bench-XXXXXX)
load() { cut -d' ' -f1-3 /proc/loadavg; }
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$dir/CMakeCache.txt")
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
memory=$(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo)
started=$(date +%s)
echo "Benchmarks of $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git -C "$root" rev-parse --short HEAD)," \
  "$build_type build"
echo "Machine: $(nproc) cores ($cpu), $memory; load before: $(load)"
echo "Logs: $log"
echo

# The rows each benchmark prints, without its table's header.
rows() { grep '^| ' "$1" | grep -v -e '^| Benchmark |' -e '^|---' || true; }

# The text view benchmark keeps its own lines (bench/textview); they become rows here.
textview_rows() {
  awk -v size="$2" '
    function after(word, unit) {
      if (!match($0, word " +[0-9.]+" (unit == "" ? "" : " " unit))) return "-"
      value = substr($0, RSTART + length(word), RLENGTH - length(word))
      gsub(/^ +/, "", value)
      return value
    }
    / ours .* ms .* Qt .* ms .* ratio .* frame/ {
      label = $0; sub(/ +ours .*/, "", label); sub(/^ +/, "", label)
      ours = after("ours", "ms")
      verdict = ours + 0 <= 16.7 ? "met" : "**missed**"
      printf "| text view: %s | %s | %s | QTextDocument %s | %s | <= 16.7 ms | %s |\n", label,
        size, ours, after("Qt", "ms"), after("ratio", ""), verdict
      next
    }
    / ours .* ms .* Qt .* ms .* ratio / {
      label = $0; sub(/ +ours .*/, "", label)
      ratio = after("ratio", "")
      verdict = ratio + 0 <= 1.0 ? "met" : "**missed**"
      printf "| text view: %s | %s | %s | QTextDocument %s | %s | <= 1.0 | %s |\n", label,
        size, after("ours", "ms"), after("Qt", "ms"), ratio, verdict
    }
    /^memory/ {
      label = $0; sub(/:.*/, "", label)
      ratio = after("ratio", "")
      printf "| text view: %s | %s | %s | QTextDocument %s | %s | | |\n", label, size,
        after("ours", "MB"), after("Qt", "MB"), ratio
    }' "$1"
}

run() {
  local name=$1
  shift
  local out="$log/$name.txt"
  local from=$(date +%s)
  "$@" >"$out" 2>&1 || echo "run-all: $name exited with $?" >>"$out"
  echo "$name: $(($(date +%s) - from)) s, load $(load)" >>"$log/times.txt"
}

run start "$bench/diary/diary_start_bench" 9
run step "$bench/diary/diary_step_bench" 9
run yearfile "$bench/yearfile/yearfile_bench"
run find "$bench/find/find_bench"
run findall "$bench/findall/findall_bench"
run recovery "$bench/recovery/recovery_bench"
run merge "$bench/merge/merge_bench"
for size in 2 8 32; do
  run "textview-$size" "$bench/textview/textview_bench" "$size"
done

echo "| Benchmark | Size | Ours | Peer | Ratio | Goal | |"
echo "|---|---|---|---|---|---|---|"
for name in start step yearfile find findall recovery merge; do
  rows "$log/$name.txt"
done
for size in 2 8 32; do
  textview_rows "$log/textview-$size.txt" "$size MB"
done
echo
echo "Load after: $(load); $(($(date +%s) - started)) s in all"
if grep -h '^run-all:' "$log"/*.txt; then
  exit 1
fi
