# Sourced by the benchmark scripts: `start_private_display PREFIX` makes a scratch folder
# ($scratch, removed on exit) and starts a private X server in it ($display), which ends on
# exit too.
#
# Xvfb picks a free display itself and writes its number to the given descriptor. -noreset
# keeps the root window's properties between runs, as a desktop session's server does: GTK
# caches its visual choice there (GDK_VISUALS) and, without it, every start would probe GLX
# and load the software GL driver, some 50 MiB more than on a desktop.
start_private_display() {
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
  xvfb_pid=
  trap stop_private_display EXIT
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset \
    3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $scratch/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ ! -s $scratch/display ]]; then
    echo "Xvfb did not start:" >&2
    cat "$scratch/xvfb.log" >&2
    exit 1
  fi
  display=:$(head -n1 "$scratch/display")
}

# shellcheck disable=SC2317  # run by the trap
stop_private_display() {
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
