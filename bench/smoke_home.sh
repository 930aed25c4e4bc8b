#!/usr/bin/env bash
# Runs one benchmark command of a smoke round with a throw-away HOME (its XDG folders inside),
# so that what the program stores stays out of the other tests of the session:
# bench/smoke_home.sh COMMAND [ARG...]. The command's exit status is the script's.
set -euo pipefail

home=$(mktemp -d "${TMPDIR:-/tmp}/orvane-bench-smoke.XXXXXX")
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config" "$home/.local/share" "$home/.local/state" "$home/.cache"
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
  XDG_STATE_HOME=$home/.local/state XDG_CACHE_HOME=$home/.cache "$@"
