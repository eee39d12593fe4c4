#!/bin/bash
# The built-in web server side by side with nginx: both serve the same copy of
# the program folder on loopback, and wrk loads them in turn (interleaved, the
# order alternating per round), so that both see the same machine. Six cases:
# a 20 KB and a 1 MB file, each with connections kept alive at 32 and at 256
# clients and with every connection closed after its reply (32 clients).
# Prints per case the medians of requests per second and of the 99th
# percentile latency, their ratios (ours / nginx), and every error.
#
# usage: code/bench/server_vs_nginx.sh [BUILD_DIR] [DURATION] [ROUNDS] [ONLY]
#   BUILD_DIR  build folder holding program/quolvex-cli (default: build)
#   DURATION   wrk duration per run (default: 10s)
#   ROUNDS     runs per case and server (default: 3)
#   ONLY       run only the cases whose name contains this (default: all)
# Needs wrk and nginx (Debian packages "wrk" and "nginx"), which the tests do
# not: install them by hand to measure. Never run by the tests.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
duration=${2:-10s}
rounds=${3:-3}
only=${4:-}
cli=$build/program/quolvex-cli

missing=()
command -v wrk >/dev/null || missing+=(wrk)
nginx_bin=$(command -v nginx || ls /usr/sbin/nginx 2>/dev/null || true)
[ -n "$nginx_bin" ] || missing+=(nginx)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Missing: ${missing[*]}. Install by hand to measure, for example:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 2
fi
[ -x "$cli" ] || { echo "quolvex-cli not found in $build/program (build it first)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The served folder: a copy of the program folder, readable by nginx's
# workers whichever user they run as.
cp -r "$build/program" "$work/program"
mkdir -p "$work/program/Projects/Load"
head -c 20480 /dev/urandom > "$work/program/Projects/Load/page.js"
head -c 1048576 /dev/urandom > "$work/program/Projects/Load/sound.mp3"
chmod -R a+rX "$work"

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_up() {
  for _ in $(seq 100); do
    curl -s -o /dev/null "http://127.0.0.1:$1/Projects/Load/page.js" && return 0
    sleep 0.1
  done
  echo "server on port $1 did not come up" >&2
  exit 1
}

ours=$(free_port)
"$work/program/quolvex-cli" serve --host 127.0.0.1 --port "$ours" >"$work/ours.log" 2>&1 &
pids+=($!)
wait_up "$ours"

# nginx as a careful administrator would set it up for static files: one
# worker per core, sendfile, no access log (ours keeps none either), and no
# cap on the requests per kept-alive connection.
theirs=$(free_port)
mkdir -p "$work/nginx"
cat >"$work/nginx/nginx.conf" <<EOF
worker_processes auto;
daemon off;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 4096; }
http {
  types { application/javascript js; audio/mpeg mp3; }
  access_log off;
  sendfile on;
  tcp_nopush on;
  keepalive_requests 1000000;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  server {
    listen 127.0.0.1:$theirs;
    root $work/program;
  }
}
EOF
"$nginx_bin" -c "$work/nginx/nginx.conf" -p "$work/nginx" &
pids+=($!)
wait_up "$theirs"

# case name, path, connections, extra wrk arguments
cases=(
  "20KB keep-alive 32|/Projects/Load/page.js|32|"
  "20KB keep-alive 256|/Projects/Load/page.js|256|"
  "20KB closed 32|/Projects/Load/page.js|32|-H Connection:close"
  "1MB keep-alive 32|/Projects/Load/sound.mp3|32|"
  "1MB keep-alive 256|/Projects/Load/sound.mp3|256|"
  "1MB closed 32|/Projects/Load/sound.mp3|32|-H Connection:close"
)

results=$work/results.txt
: >"$results"
# One wrk run: appends "case|server|requests/s|p99 ms|errors".
run() {
  local name=$1 server=$2 port=$3 path=$4 conns=$5 extra=$6
  local out
  # shellcheck disable=SC2086
  # A reply slower than wrk's default of 2 s is slow, not an error.
  out=$(wrk -t2 -c"$conns" -d"$duration" --timeout 10s --latency $extra "http://127.0.0.1:$port$path")
  python3 - "$name" "$server" "$out" >>"$results" <<'PY'
import re, sys
name, server, out = sys.argv[1], sys.argv[2], sys.argv[3]
def ms(text):
    value, unit = re.match(r"([\d.]+)(us|ms|s)", text).groups()
    return float(value) * {"us": 0.001, "ms": 1.0, "s": 1000.0}[unit]
rps = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
p99 = ms(re.search(r"^\s+99%\s+(\S+)", out, re.M).group(1))
errors = 0
m = re.search(r"Socket errors: connect (\d+), read (\d+), write (\d+), timeout (\d+)", out)
if m: errors += sum(int(x) for x in m.groups())
m = re.search(r"Non-2xx or 3xx responses: (\d+)", out)
if m: errors += int(m.group(1))
print(f"{name}|{server}|{rps:.1f}|{p99:.3f}|{errors}")
PY
}

echo "Measuring: ${#cases[@]} cases x 2 servers x $rounds rounds of $duration each..."
for round in $(seq "$rounds"); do
  for entry in "${cases[@]}"; do
    IFS='|' read -r name path conns extra <<<"$entry"
    [[ "$name" == *"$only"* ]] || continue
    if [ $((round % 2)) -eq 1 ]; then
      run "$name" ours "$ours" "$path" "$conns" "$extra"
      run "$name" nginx "$theirs" "$path" "$conns" "$extra"
    else
      run "$name" nginx "$theirs" "$path" "$conns" "$extra"
      run "$name" ours "$ours" "$path" "$conns" "$extra"
    fi
  done
  echo "round $round of $rounds done"
done

python3 - "$results" <<'PY'
import statistics, sys
rows = [line.strip().split("|") for line in open(sys.argv[1]) if line.strip()]
cases = list(dict.fromkeys(r[0] for r in rows))
def med(case, server, col):
    return statistics.median(float(r[col]) for r in rows if r[0] == case and r[1] == server)
def errs(case, server):
    return sum(int(r[4]) for r in rows if r[0] == case and r[1] == server)
print()
print(f"{'case':<22}{'ours req/s':>12}{'nginx req/s':>13}{'ratio':>7}{'ours p99':>11}{'nginx p99':>11}{'p99 ratio':>11}{'errors':>9}")
ok = True
for case in cases:
    o, n = med(case, "ours", 2), med(case, "nginx", 2)
    op, np_ = med(case, "ours", 3), med(case, "nginx", 3)
    e = f"{errs(case, 'ours')}/{errs(case, 'nginx')}"
    ratio, pratio = o / n, op / np_
    ok = ok and ratio >= 0.8 and pratio <= 2.0 and errs(case, "ours") == 0
    print(f"{case:<22}{o:>12.0f}{n:>13.0f}{ratio:>7.2f}{op:>9.2f}ms{np_:>9.2f}ms{pratio:>11.2f}{e:>9}")
print()
print("medians of the rounds; errors: ours/nginx (socket errors and non-2xx replies)")
print("target: ratio >= 0.80, p99 ratio <= 2.00, no errors of ours:", "met" if ok else "NOT met")
PY
