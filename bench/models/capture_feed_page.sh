#!/usr/bin/env bash
# Captures the first feed page (20 articles) of the local news service's demo data into
# bench/models/feed_page.json, for the decoding benchmark. Needs a built service and
# python3. Usage: bench/models/capture_feed_page.sh [build dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
service="${1:-$root/build}/service/orvane-service"
scratch=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
"$service" seed --db "$scratch/db.sqlite" >/dev/null
"$service" serve --db "$scratch/db.sqlite" --port 0 >"$scratch/out" 2>/dev/null &
pid=$!
for _ in $(seq 100); do grep -q listening "$scratch/out" 2>/dev/null && break; sleep 0.05; done
base=$(sed -n 's/^orvane-service: listening on //p' "$scratch/out")
python3 - "$base" "$root/bench/models/feed_page.json" <<'PY'
import json, sys, urllib.request
base, target = sys.argv[1], sys.argv[2]
def call(method, path, body=None, token=None):
    request = urllib.request.Request(base + path, method=method,
        data=json.dumps(body).encode() if body is not None else None,
        headers={"Content-Type": "application/json", **({"Authorization": "Bearer " + token} if token else {})})
    with urllib.request.urlopen(request) as answer:
        return answer.read()
session = json.loads(call("POST", "/auth/login", {"email": "demo@orvane.local", "password": "orvane-demo-password"}))
page = call("GET", "/feed?limit=20", token=session["access_token"])
open(target, "wb").write(page)
print("captured", len(json.loads(page)["items"]), "articles,", len(page), "bytes")
PY
