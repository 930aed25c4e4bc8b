#!/usr/bin/env bash
# Reader body benchmarks: bench/reader/run.sh [runs] [build-dir] (default 15 runs, "build";
# needs build-dir/bench/reader_body_bench and reader_long_text_bench, which makes 3 runs of
# each long text). Runs in a private Xvfb with a private session bus and prints the medians.
set -euo pipefail

runs=${1:-15}
build_dir=${2:-${BUILD_DIR:-build}}
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
[[ $build_dir == /* || -d $build_dir ]] || build_dir=$source_dir/$build_dir
bench=$(cd "$build_dir" && pwd)/bench/reader_body_bench
long_text_bench=$(cd "$build_dir" && pwd)/bench/reader_long_text_bench
for program in "$bench" "$long_text_bench"; do
  if [[ ! -x $program ]]; then
    echo "missing $program: build first (scripts/build)" >&2
    exit 1
  fi
done

# shellcheck source=../private_display.sh
source "$source_dir/bench/private_display.sh"
start_private_display orvane-reader-bench
"$source_dir/scripts/private-bus-config" "$scratch"
env -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER -u XAUTHORITY \
  DISPLAY="$display" GDK_BACKEND=x11 NO_AT_BRIDGE=1 HOME="$scratch" \
  XDG_RUNTIME_DIR="$scratch/runtime" \
  dbus-run-session --config-file="$scratch/bus.conf" -- \
  bash -c '"$1" "$2" && "$3" 3' run "$bench" "$runs" "$long_text_bench"
