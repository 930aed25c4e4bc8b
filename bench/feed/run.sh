#!/usr/bin/env bash
# Feed scrolling benchmark: bench/feed/run.sh [runs] [build-dir] [step-pixels] [events]
# (default 3 runs, build dir "build", 40 px per frame; "events" scrolls by one wheel event
# per frame, GTK's own step, instead of moving the position; needs build-dir/bench/feed_scroll_bench
# and the service built). Each run seeds the local service with 2,000 articles and scrolls
# the feed screen down (loading every page), up, down and up again, in a private Xvfb
# (-noreset, after one warm-up window, so GTK's visual choice is cached as on a desktop)
# with a private session bus and a throw-away HOME per run. Prints the medians of the runs.
set -euo pipefail

runs=${1:-3}
build_dir=${2:-${BUILD_DIR:-build}}
step=${3:-40}
mode=${4:-}
if [[ -n $mode && $mode != events ]]; then
  echo "usage: $0 [runs] [build-dir] [step-pixels] [events]" >&2
  exit 2
fi
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
[[ $build_dir == /* || -d $build_dir ]] || build_dir=$source_dir/$build_dir
bench=$(cd "$build_dir" && pwd)/bench/feed_scroll_bench
if [[ ! -x $bench ]]; then
  echo "missing $bench: build first (scripts/build)" >&2
  exit 1
fi

if [[ ${ORVANE_BENCH_INNER:-} != 1 ]]; then
  # shellcheck source=../private_display.sh
  source "$source_dir/bench/private_display.sh"
  start_private_display orvane-feed-bench
  # A session bus that starts nothing by activation: the machine's keyring, portal and
  # other desktop services stay out (the session is then kept in memory only).
  "$source_dir/scripts/private-bus-config" "$scratch"
  echo "load before: $(uptime)"
  env -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER -u XAUTHORITY \
    DISPLAY="$display" GDK_BACKEND=x11 NO_AT_BRIDGE=1 \
    XDG_RUNTIME_DIR="$scratch/runtime" ORVANE_BENCH_INNER=1 ORVANE_BENCH_SCRATCH="$scratch" \
    dbus-run-session --config-file="$scratch/bus.conf" -- bash "${BASH_SOURCE[0]}" "$runs" "$build_dir" "$step" "$mode" \
    2>"$scratch/session.log" || {
    status=$?
    echo "the benchmark session failed ($status):" >&2
    tail -n 20 "$scratch/session.log" >&2
    exit "$status"
  }
  echo "load after:  $(uptime)"
  exit 0
fi

# Inside the private display and session bus.
scratch=$ORVANE_BENCH_SCRATCH
HOME=$scratch/warm-up "$bench" --warm-up
for ((i = 1; i <= runs; i++)); do
  home=$scratch/home-$i
  mkdir -p "$home/.config" "$home/.local/share" "$home/.local/state" "$home/.cache"
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_STATE_HOME=$home/.local/state XDG_CACHE_HOME=$home/.cache \
    "$bench" --step "$step" ${mode:+--events} >"$scratch/run-$i.txt" 2>>"$scratch/run-$i.log"
done

# median KEY: the median over the runs of one figure ("-" when no run has it).
median() {
  awk -v key="$1" '$1 == key { print $2 }' "$scratch"/run-*.txt | sort -g |
    awk '{ v[NR] = $1 } END {
      if (NR == 0) { print "-"; exit }
      m = v[int((NR + 1) / 2)]; printf (m == int(m) ? "%d" : "%.1f"), m }'
}
if [[ $mode == events ]]; then
  moves="one wheel event per frame"
else
  moves="$step px per frame"
fi
echo "Feed scroll, $(median cards) cards, $moves, medians of $runs runs (ms, MiB)"
echo "first page: answer to featured card painted $(median first_page_ms) ms;" \
  "adding a page's cards: median $(median page_append_median), max $(median page_append_max)"
printf '%-6s %-28s %-22s %-28s %-28s %8s\n' pass "frame work med/p99/max (n)" \
  "its CPU med/p99/max" "frame interval med/p99/max" "new-cards frames med/max (n)" "RSS end"
for pass in down1 up1 down2 up2; do
  printf '%-6s %-28s %-22s %-28s %-28s %8s\n' "$pass" \
    "$(median ${pass}_work_median)/$(median ${pass}_work_p99)/$(median ${pass}_work_max) ($(median ${pass}_work_count))" \
    "$(median ${pass}_cpu_median)/$(median ${pass}_cpu_p99)/$(median ${pass}_cpu_max)" \
    "$(median ${pass}_interval_median)/$(median ${pass}_interval_p99)/$(median ${pass}_interval_max)" \
    "$(median ${pass}_newcards_work_median)/$(median ${pass}_newcards_work_max) ($(median ${pass}_newcards_work_count))" \
    "$(median ${pass}_rss_mib)"
done
printf 'first pass, frame work by cards listed (med/p99/max):'
for group in 500 1000 1500 2000; do
  printf ' <=%d: %s/%s/%s' "$group" "$(median down1_upto${group}_median)" \
    "$(median down1_upto${group}_p99)" "$(median down1_upto${group}_max)"
done
echo
