#!/bin/bash
# Load figures of the built-in web server: wrk on loopback against
# "quolvex-cli serve" and, side by side, against "python3 -m http.server"
# serving the same folder. One 20 KB file; every connection is closed after
# its reply, as the server does for the browser.
#
# usage: code/bench/server_load.sh [BUILD_DIR] [DURATION] [CONNECTIONS]
#   BUILD_DIR    build folder holding program/quolvex-cli (default: build)
#   DURATION     wrk duration per run (default: 10s)
#   CONNECTIONS  concurrent connections (default: 32)
# Installs wrk with apt when it is missing. Never run by the tests.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
duration=${2:-10s}
connections=${3:-32}
cli=$build/program/quolvex-cli
[ -x "$cli" ] || { echo "quolvex-cli not found in $build/program (build it first)" >&2; exit 1; }

if ! command -v wrk >/dev/null; then
  echo "Installing wrk..." >&2
  if [ "$(id -u)" -eq 0 ]; then apt-get install -y wrk >/dev/null; else sudo apt-get install -y wrk >/dev/null; fi
fi

# The served folder: a copy of the program folder with the executable, so
# that both servers see the same files; the 20 KB file lives in a project.
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp -r "$build/program" "$work/program"
mkdir -p "$work/program/Projects/Load"
head -c 20480 /dev/urandom | base64 -w 76 | head -c 20480 > "$work/program/Projects/Load/page.js"
path=/Projects/Load/page.js

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_up() {
  for _ in $(seq 100); do
    curl -s -o /dev/null "http://127.0.0.1:$1$path" && return 0
    sleep 0.1
  done
  echo "server on port $1 did not come up" >&2; exit 1
}

run_wrk() {  # name port
  echo "== $1 =="
  curl -s -o /dev/null -w "check: HTTP %{http_code}, %{size_download} bytes, %{content_type}\n" \
    "http://127.0.0.1:$2$path"
  wrk -t2 -c"$connections" -d"$duration" --latency -H "Connection: close" "http://127.0.0.1:$2$path"
  echo
}

port=$(free_port)
"$work/program/quolvex-cli" serve --host 127.0.0.1 --port "$port" >/dev/null 2>&1 &
pids+=($!)
wait_up "$port"
run_wrk "quolvex-cli serve" "$port"

pyport=$(free_port)
(cd "$work/program" && exec python3 -m http.server "$pyport" --bind 127.0.0.1 >/dev/null 2>&1) &
pids+=($!)
wait_up "$pyport"
run_wrk "python3 -m http.server" "$pyport"
