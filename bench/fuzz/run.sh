#!/usr/bin/env bash
# Runs the libFuzzer harnesses (fuzz/) for a while, several at once, and prints a table:
# harness, executions, time, findings. Each harness starts from its seed corpus and grows a
# corpus of its own in the output folder; what it finds (crash-*, timeout-*, oom-*, leak-*)
# is kept there too. A harness stops at its first finding.
# Usage: bench/fuzz/run.sh [-t seconds] [-n executions] [-j parallel] [-o output] [harness...]
#   -t  time per harness (default 60); -n  executions per harness (default: no limit);
#   -j  harnesses at once (default: the cores, at most 6); -o  default build-fuzz/runs.
# Runs under nice -n 10, so the machine's other work keeps its share.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build-fuzz
seconds=60
runs=-1
jobs=$(($(nproc) < 6 ? $(nproc) : 6))
output=$build/runs
while getopts "t:n:j:o:" option; do
  case $option in
    t) seconds=$OPTARG ;;
    n) runs=$OPTARG ;;
    j) jobs=$OPTARG ;;
    o) output=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))

CXX=${CXX:-clang++} cmake -S "$root/fuzz" -B "$build" -DORVANE_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs" >/dev/null

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for binary in "$build"/*_fuzzer; do harnesses+=("$(basename "$binary" _fuzzer)"); done
fi

# Texts of article HTML and feeds are long; records, routes and dates are short.
max_len() {
  case $1 in
    article_html | feed_document) echo 65536 ;;
    *) echo 16384 ;;
  esac
}

run_one() {
  local name=$1 folder=$output/$1
  rm -rf "$folder"
  mkdir -p "$folder/corpus" "$folder/findings"
  local options=(-max_len="$(max_len "$name")" -timeout=10 -rss_limit_mb=2048
    -max_total_time="$seconds" -runs="$runs" -print_final_stats=1
    -artifact_prefix="$folder/findings/")
  [ -f "$root/fuzz/dict/$name.dict" ] && options+=(-dict="$root/fuzz/dict/$name.dict")
  local start=$SECONDS
  nice -n 10 "$build/${name}_fuzzer" "${options[@]}" "$folder/corpus" "$root/fuzz/corpus/$name" \
    >"$folder/log" 2>&1 || true
  echo $((SECONDS - start)) >"$folder/seconds"
}

running=0
for name in "${harnesses[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

printf '%-20s %14s %10s %9s\n' harness executions seconds findings
for name in "${harnesses[@]}"; do
  folder=$output/$name
  executions=$(sed -n 's/^stat::number_of_executed_units: //p' "$folder/log" | tail -1)
  findings=$(find "$folder/findings" -type f | wc -l)
  printf '%-20s %14s %10s %9s\n' "$name" "${executions:-?}" "$(cat "$folder/seconds")" "$findings"
  find "$folder/findings" -type f -printf '    %p\n'
done
