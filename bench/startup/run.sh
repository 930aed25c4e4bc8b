#!/usr/bin/env bash
# Start-up and memory benchmark: bench/startup/run.sh [runs] [build-dir] [baseline-build-dir]
# (or BUILD_DIR=... ; default 10 runs of each, build dir "build"; needs the bundle and
# build-dir/bench/ built). With a baseline build dir, that build's bundle (an earlier
# version, say) takes its turn in the same alternation, so both face the same machine load.
#
# Times each start of the bundle and of the bare gtkmm window until their window is mapped,
# on a private Xvfb display with a private session bus and a throw-away HOME, so the real
# desktop and the user's data are never touched. Runs alternate (bundle, bare, bundle, ...)
# after one discarded warm-up of each; the warm-up also leaves the bundle's first-run state
# behind, so the measured runs are ordinary, not first, starts. Resident memory is read 3 s
# after the window mapped.
set -euo pipefail

runs=${1:-10}
build_dir=${2:-${BUILD_DIR:-build}}
baseline_dir=${3:-}
rss_delay=3
timeout=60

if ! [[ $runs =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [runs] [build-dir]" >&2
  exit 2
fi

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# A relative build dir is taken from the current directory, else from the source tree.
# resolve_dir DIR: the absolute path of a build dir.
resolve_dir() {
  local dir=$1
  if [[ $dir != /* && ! -d $dir ]]; then
    dir=$source_dir/$dir
  fi
  if [[ ! -d $dir ]]; then
    echo "no build dir $dir: build first (cmake -S . -B build && cmake --build build)" >&2
    exit 1
  fi
  cd "$dir" && pwd
}
build_dir=$(resolve_dir "$build_dir")
bundle=$build_dir/bundle/orvane
bare=$build_dir/bench/bare_window
timer=$build_dir/bench/map_timer
programs=("$bundle" "$bare" "$timer")
baseline=
if [[ -n $baseline_dir ]]; then
  baseline_dir=$(resolve_dir "$baseline_dir")
  baseline=$baseline_dir/bundle/orvane
  programs+=("$baseline")
fi
for program in "${programs[@]}"; do
  if [[ ! -x $program ]]; then
    echo "missing $program: build first (cmake --build $build_dir)" >&2
    exit 1
  fi
done

if [[ ${ORVANE_BENCH_INNER:-} != 1 ]]; then
  # shellcheck source=../private_display.sh
  source "$source_dir/bench/private_display.sh"
  start_private_display orvane-bench

  home=$scratch/home
  mkdir -p "$home/.config" "$home/.local/share" "$home/.local/state" "$home/.cache" \
    "$scratch/runtime"
  chmod 700 "$scratch/runtime"

  env -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER -u XAUTHORITY \
    DISPLAY="$display" GDK_BACKEND=x11 NO_AT_BRIDGE=1 \
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_STATE_HOME="$home/.local/state" XDG_CACHE_HOME="$home/.cache" \
    XDG_RUNTIME_DIR="$scratch/runtime" ORVANE_BENCH_INNER=1 ORVANE_BENCH_SCRATCH="$scratch" \
    dbus-run-session -- bash "${BASH_SOURCE[0]}" "$runs" "$build_dir" "$baseline_dir" \
    3>&2 2>"$scratch/session.log" || {
    status=$?
    echo "the benchmark session failed ($status):" >&2
    tail -n 20 "$scratch/session.log" >&2
    exit "$status"
  }
  exit 0
fi

# From here on: inside the private display and session bus. The session bus's and the
# programs' own messages go to a log; the benchmark talks on descriptor 3.
exec 2>&3 3>&-
scratch=$ORVANE_BENCH_SCRATCH
results=$scratch/results
: >"$results"

# measure NAME TITLE PROGRAM: one start; appends "NAME SECONDS MIB" to the results.
measure() {
  local name=$1 title=$2 program=$3 output
  if ! output=$("$timer" --timeout "$timeout" --rss-after "$rss_delay" "$title" -- "$program" \
    2>>"$scratch/$name.log"); then
    echo "$name: no window \"$title\" (log: see below)" >&2
    tail -n 20 "$scratch/$name.log" >&2
    return 1
  fi
  local seconds mib
  seconds=$(awk '$1 == "mapped" { print $2 }' <<<"$output")
  mib=$(awk '$1 == "rss_mib" { print $2 }' <<<"$output")
  echo "$name ${seconds:-nan} ${mib:-nan}" >>"$results"
}

failed=0
measure bundle Orvane "$bundle" >/dev/null || failed=1
measure bare Bare "$bare" >/dev/null || failed=1
if [[ -n $baseline ]]; then measure baseline Orvane "$baseline" >/dev/null || failed=1; fi
: >"$results"  # the warm-ups do not count
for ((i = 1; i <= runs; i++)); do
  measure bundle Orvane "$bundle" || failed=1
  measure bare Bare "$bare" || failed=1
  if [[ -n $baseline ]]; then measure baseline Orvane "$baseline" || failed=1; fi
  if [[ -t 2 ]]; then printf '\rrun %d/%d' "$i" "$runs" >&2; fi
done
if [[ -t 2 ]]; then printf '\r%*s\r' 20 '' >&2; fi

# stats NAME COLUMN: "median min max" of one column for one program.
stats() {
  awk -v name="$1" -v column="$2" '$1 == name && $column != "nan" { print $column }' "$results" |
    sort -g | awk '{ v[NR] = $1 } END {
      if (NR == 0) { print "nan nan nan"; exit }
      median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%.6f %.6f %.6f\n", median, v[1], v[NR] }'
}

read -r bundle_median bundle_min bundle_max < <(stats bundle 2)
read -r bare_median bare_min bare_max < <(stats bare 2)
read -r bundle_rss _ _ < <(stats bundle 3)
read -r bare_rss _ _ < <(stats bare 3)
count() { awk -v name="$1" '$1 == name' "$results" | wc -l; }

awk -v runs="$runs" -v nb="$(count bundle)" -v na="$(count bare)" -v delay="$rss_delay" \
  -v bm="$bundle_median" -v bl="$bundle_min" -v bh="$bundle_max" \
  -v am="$bare_median" -v al="$bare_min" -v ah="$bare_max" \
  -v br="$bundle_rss" -v ar="$bare_rss" 'BEGIN {
  printf "Start-up to mapped window, %d alternating runs each (bundle %d ok, bare %d ok), warm-up discarded\n", runs, nb, na
  printf "  bundle  median %7.1f ms   min %7.1f ms   max %7.1f ms\n", bm * 1000, bl * 1000, bh * 1000
  printf "  bare    median %7.1f ms   min %7.1f ms   max %7.1f ms\n", am * 1000, al * 1000, ah * 1000
  printf "  ratio bundle/bare (medians): %.2f\n", (am > 0 ? bm / am : 0)
  printf "Resident memory %d s after mapping (median VmRSS)\n", delay
  printf "  bundle %.1f MiB   bare %.1f MiB\n", br, ar
}'
if [[ -n $baseline ]]; then
  read -r base_median base_min base_max < <(stats baseline 2)
  read -r base_rss _ _ < <(stats baseline 3)
  awk -v dir="$baseline_dir" -v n="$(count baseline)" -v bm="$base_median" -v bl="$base_min" \
    -v bh="$base_max" -v br="$base_rss" -v am="$bare_median" 'BEGIN {
    printf "Baseline bundle of %s, in the same alternation (%d ok)\n", dir, n
    printf "  median %7.1f ms   min %7.1f ms   max %7.1f ms   %.1f MiB\n", bm * 1000, bl * 1000, bh * 1000, br
    printf "  ratio baseline/bare (medians): %.2f\n", (am > 0 ? bm / am : 0)
  }'
fi
if ((failed)); then
  echo "note: some runs failed and were left out" >&2
fi
exit 0
