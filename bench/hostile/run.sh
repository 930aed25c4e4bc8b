#!/usr/bin/env bash
# Hostile-content probe: bench/hostile/run.sh [build-dir] [case...] (default build dir "build",
# every case; bench/hostile/proxy.py --list names them). Needs the bundle, the service and
# build-dir/bench/{ping_probe,libshown_probe.so} built.
#
# For each case the real bundle runs, with a throw-away HOME, against a proxy in front of the
# local news service (seeded once with the demo data) that replaces the case's answers. The
# probe signs in with the keyboard, drives the screen where the case shows, waits until the
# program is calm again (no ping kept waiting over 100 ms for 2 s, at most 60 s), opens the
# sources screen and looks for the source whose content was hostile. Meanwhile ping_probe
# pings the window every 20 ms. Everything runs on a private Xvfb with a private session
# bus. Prints one row per case: alive at the end, the worst main-loop answer from the sign-in
# on, the pings never answered, the peak resident memory (VmHWM) and whether the source was
# still shown. With HOSTILE_LOGS=DIR each case's logs are kept in DIR/CASE.
# Exits non-zero only when the probe itself failed (a case could not be measured at all, or
# the case "plain", without hostile answers, did not pass).
set -euo pipefail

build_dir=${1:-${BUILD_DIR:-build}}
shift || true
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
[[ $build_dir == /* || -d $build_dir ]] || build_dir=$source_dir/$build_dir
build_dir=$(cd "$build_dir" && pwd)
here=$source_dir/bench/hostile
bundle=$build_dir/bundle/orvane
service=$build_dir/service/orvane-service
pinger=$build_dir/bench/ping_probe
shown_module=$build_dir/bench/libshown_probe.so
for file in "$bundle" "$service" "$pinger" "$shown_module"; do
  if [[ ! -e $file ]]; then
    echo "missing $file: build first (scripts/build)" >&2
    exit 1
  fi
done
if (($# == 0)); then
  mapfile -t cases < <(python3 "$here/proxy.py" --list)
else
  cases=("$@")
fi

if [[ ${ORVANE_BENCH_INNER:-} != 1 ]]; then
  # shellcheck source=../private_display.sh
  source "$source_dir/bench/private_display.sh"
  start_private_display orvane-hostile
  "$source_dir/scripts/private-bus-config" "$scratch"
  env -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER -u XAUTHORITY \
    -u AT_SPI_BUS_ADDRESS DISPLAY="$display" GDK_BACKEND=x11 NO_AT_BRIDGE=1 GTK_A11Y=none \
    GSETTINGS_BACKEND=memory XDG_RUNTIME_DIR="$scratch/runtime" ORVANE_BENCH_INNER=1 \
    ORVANE_BENCH_SCRATCH="$scratch" \
    dbus-run-session --config-file="$scratch/bus.conf" -- \
    bash "${BASH_SOURCE[0]}" "$build_dir" "${cases[@]}" 3>&1 2>"$scratch/session.log" || {
    status=$?
    echo "the probe failed ($status):" >&2
    tail -n 20 "$scratch/session.log" >&2
    exit "$status"
  }
  exit 0
fi

# From here on: inside the private display and session bus. Messages of the programs go to
# the session log; the table goes to descriptor 3.
scratch=$ORVANE_BENCH_SCRATCH
exec 1>&2
now_us() { echo "${EPOCHREALTIME/./}"; }

# wait_until SECONDS COMMAND...: true once COMMAND succeeds, false when time runs out.
wait_until() {
  local deadline=$(($(now_us) + $1 * 1000000))
  shift
  until "$@"; do
    (($(now_us) < deadline)) || return 1
    sleep 0.05
  done
}

# start_service: the local service with the demo data, on an ephemeral port ($origin).
start_service() {
  "$service" seed --db "$scratch/service.sqlite" >"$scratch/seed.txt"
  email=$(sed -n 's/^demo email: //p' "$scratch/seed.txt")
  password=$(sed -n 's/^demo password: //p' "$scratch/seed.txt")
  "$service" serve --db "$scratch/service.sqlite" --port 0 >"$scratch/listening" \
    2>"$scratch/service.log" &
  service_pid=$!
  wait_until 30 grep -q 'listening on' "$scratch/listening" || {
    echo "the local service did not start" >&2
    exit 1
  }
  origin=$(sed -n 's|^orvane-service: listening on \(.*\)/api/v1$|\1|p' "$scratch/listening")
}

# The first GTK client of a display probes GLX; with -noreset the X server keeps the visual
# GTK chose, so the cases that follow start as they do on a desktop.
warm_up() {
  local home=$scratch/warm-up
  mkdir -p "$home"
  HOME=$home XDG_CONFIG_HOME=$home XDG_DATA_HOME=$home XDG_STATE_HOME=$home \
    XDG_CACHE_HOME=$home ORVANE_API_BASE_URL=http://127.0.0.1:9/api/v1 \
    ORVANE_UPDATE_HOST=http://127.0.0.1:9 "$bundle" >"$home/orvane.log" 2>&1 &
  local pid=$!
  wait_until 60 window_of "$pid" >/dev/null || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

window_of() {
  local window
  window=$(xdotool search --onlyvisible --pid "$1" --name '^Orvane$' 2>/dev/null | head -n1)
  [[ -n $window ]] && echo "$window"
}

# snapshot: the program's named widgets on screen and its focus, in $shown; false when the
# main loop did not answer within 10 s (the program is then stuck: see settle).
snapshot() {
  rm -f "$shown"
  kill -USR1 "$orvane_pid" 2>/dev/null || return 1
  wait_until 10 test -s "$shown" && return 0
  stuck=1
  return 1
}
focus_is() { snapshot && grep -qxF "focus $1" "$shown"; }
shows() { snapshot && grep -qxF "shown $1" "$shown"; }
status_of() { awk -v key="$1" '$1 == key { print $2 }' "$dir/ping.status" 2>/dev/null; }
# calm_since START_US: the program has been calm for 2 s, all of them after START_US (or it
# is gone).
calm_since() {
  [[ $(status_of gone) == 1 ]] && return 0
  local calm
  calm=$(status_of calm_ms)
  [[ -n $calm ]] && ((calm >= 2000 && $(now_us) - $1 >= 2000000))
}
# settle STEP: waits until the program is calm (at most 60 s). When it is not, the program is
# stuck: the case drives it no further and only looks for the source.
settle() {
  wait_until 60 calm_since "$(now_us)" && return 0
  note "busy after $1"
  stuck=1
  return 1
}
report_value() { awk -v key="$1" '$1 == key { print $2 }' "$dir/ping.report"; }
# ended PID: the child has exited (it stays a zombie until it is waited for).
ended() {
  local state
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null || true)
  [[ -z $state || $state == Z ]]
}
served() { grep -q '^replaced' "$dir/proxy.log"; }
note() { notes+=("$1"); }

# open_featured: the feed's first article in the reader, with the keyboard.
open_featured() {
  local tabs
  for ((tabs = 0; tabs < 40; tabs++)); do
    focus_is featured_article && break
    ((stuck == 0)) || return 1
    xdotool key Tab
  done
  if ((tabs == 40)); then
    note "no featured card"
    return 1
  fi
  xdotool key Return
  wait_until 30 shows article_screen || note "no reader"
  settle reader || return 1
  xdotool key alt+Left
}

# scroll_feed: the wheel over the feed, down to its end, three times.
scroll_feed() {
  local round
  xdotool mousemove --window "$window" 640 400
  for round in 1 2 3; do
    xdotool click --repeat 60 --delay 10 5
    settle "scroll $round" || break
  done
  note "$(grep -c '^request GET /api/v1/feed?' "$dir/proxy.log") feed requests"
}

# open_section KEYS STEP: a home section by its shortcut, once the case's answer was served.
open_section() {
  xdotool key "$1"
  wait_until 30 served || note "not served"
  settle "$2"
}

# drive CASE: from the home shell to where the case shows.
drive() {
  case $1 in
    sources_100k | source_title_1mb) settle feed && open_section ctrl+4 sources ;;
    topics_100k) settle feed && open_section ctrl+2 topics ;;
    combining_marks | mixed_marks | article_title_number)
      settle feed && open_featured && settle back
      served || note "not served"
      ;;
    repeated_cursor) settle feed && scroll_feed ;;
    plain) settle feed ;;
    *)
      wait_until 30 served || note "not served"
      settle feed
      ;;
  esac
}

# run_case CASE: one row of the table in $rows; false when the probe could not measure it.
run_case() {
  local name=$1 home
  dir=$scratch/cases/$name
  shown=$dir/shown
  home=$dir/home
  notes=()
  stuck=0
  mkdir -p "$home/.config" "$home/.local/share" "$home/.local/state" "$home/.cache"
  python3 "$here/proxy.py" --upstream "$origin" --case "$name" --port-file "$dir/proxy.port" \
    --log "$dir/proxy.log" 2>"$dir/proxy.err" &
  local proxy_pid=$!
  wait_until 20 test -s "$dir/proxy.port" || {
    echo "$name: the proxy did not start: $(cat "$dir/proxy.err")" >&2
    kill "$proxy_pid" 2>/dev/null || true
    return 1
  }
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_STATE_HOME=$home/.local/state XDG_CACHE_HOME=$home/.cache \
    ORVANE_API_BASE_URL="http://127.0.0.1:$(cat "$dir/proxy.port")/api/v1" \
    ORVANE_UPDATE_HOST=http://127.0.0.1:9 GTK_MODULES="$shown_module" ORVANE_SHOWN_OUT="$shown" \
    "$bundle" >"$dir/orvane.out" 2>"$dir/orvane.err" &
  orvane_pid=$!
  if ! wait_until 60 window_of "$orvane_pid" >/dev/null; then
    echo "$name: no window" >&2
    kill "$orvane_pid" "$proxy_pid" 2>/dev/null || true
    wait "$orvane_pid" "$proxy_pid" 2>/dev/null || true
    return 1
  fi
  window=$(window_of "$orvane_pid")
  "$pinger" --window "$window" --pid "$orvane_pid" --status "$dir/ping.status" \
    >"$dir/ping.report" 2>"$dir/ping.err" &
  local ping_pid=$!
  xdotool windowfocus --sync "$window" 2>/dev/null || true

  local signed_in=no target reachable=-
  if wait_until 30 focus_is login_email; then
    xdotool type --delay 15 "$email"
    xdotool key Tab
    if wait_until 10 focus_is login_password; then
      xdotool type --delay 15 "$password"
      kill -USR1 "$ping_pid"  # measured from the sign-in on
      xdotool key Return
      wait_until 60 shows home_shell && signed_in=yes
    fi
  fi
  if [[ $signed_in == yes ]]; then
    drive "$name" || true
    target=$(sed -n 's/^target_source \([0-9]*\)$/\1/p' "$dir/proxy.log" | head -n1)
    if [[ -n $target ]]; then
      xdotool key ctrl+4
      settle "sources screen"
      reachable=no
      wait_until 20 shows "source_$target" && reachable=yes
    fi
  else
    note "not signed in"
  fi

  kill -TERM "$ping_pid" 2>/dev/null || true
  wait "$ping_pid" || true
  local alive=no
  if ! ended "$orvane_pid" && [[ $(report_value gone) != 1 ]]; then alive=yes; fi
  kill -TERM "$orvane_pid" 2>/dev/null || true
  wait_until 10 ended "$orvane_pid" || kill -KILL "$orvane_pid" 2>/dev/null || true
  local exit_status=0
  wait "$orvane_pid" 2>/dev/null || exit_status=$?
  if [[ $alive == no ]]; then
    if ((exit_status > 128)); then note "signal $((exit_status - 128))"; else note "exit $exit_status"; fi
  fi
  kill "$proxy_pid" 2>/dev/null || true
  wait "$proxy_pid" 2>/dev/null || true
  if [[ -n ${HOSTILE_LOGS:-} ]]; then
    mkdir -p "$HOSTILE_LOGS"
    rm -rf "${HOSTILE_LOGS:?}/$name"
    cp -r "$dir" "$HOSTILE_LOGS/$name"
    rm -rf "${HOSTILE_LOGS:?}/$name/home"
  fi

  if [[ -z $(report_value worst_ms) ]]; then
    echo "$name: the ping probe gave no report: $(cat "$dir/ping.err")" >&2
    return 1
  fi
  local joined
  joined=$(IFS=';'; echo "${notes[*]:-}")
  rows+=("$(printf '%-22s %-6s %10s %11s %9s %-10s %s' "$name" "$alive" "$(report_value worst_ms)" \
    "$(report_value unanswered)" "$(report_value peak_rss_mib)" "$reachable" "${joined//;/; }")")
  if [[ $name == plain && ($alive != yes || $reachable != yes) ]]; then
    echo "plain: the probe does not work without hostile answers (${joined})" >&2
    return 1
  fi
}

start_service
trap 'kill "$service_pid" 2>/dev/null || true' EXIT
warm_up
rows=()
failed=0
for name in "${cases[@]}"; do
  run_case "$name" || failed=1
done
{
  printf '%-22s %-6s %10s %11s %9s %-10s %s\n' case alive "worst ms" unanswered "peak MB" \
    reachable notes
  printf '%s\n' "${rows[@]}"
} >&3
exit "$failed"
