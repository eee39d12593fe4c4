#!/usr/bin/env bash
# Time from launch to a usable main window: the IDE starts, creates its new
# project, shows and paints its window, and reports how long that took (the
# probe of QX_STARTUP_PROBE), then closes. Runs on a copy of the staged
# program folder, in each interface language.
#
#   code/bench/startup.sh [rounds]
#
# Uses $DISPLAY when set; otherwise starts Xvfb on $XVFB_DISPLAY (default :99).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BUILD_DIR:-$root/build}"
rounds="${1:-10}"

xvfb_pid=""
work="$(mktemp -d)"
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY="${XVFB_DISPLAY:-:99}"
  Xvfb "$DISPLAY" -screen 0 1600x1000x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 1
fi

cp -r "$build/program" "$work/program"
cd "$work/program"
for language in English Chinese; do
  sed -i "s/^Language=.*/Language=$language/" Local.ini
  times=()
  for ((i = 0; i < rounds; i++)); do
    errors="$work/stderr.txt"
    out="$(QX_STARTUP_PROBE="$(date +%s%N)" ./quolvex-studio run 2>"$errors")"
    if [ -s "$errors" ]; then
      echo "messages on standard error:" >&2
      cat "$errors" >&2
    fi
    times+=("$(echo "$out" | sed -n 's/^startup_ms=//p')")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v lang="$language" -v n="$rounds" '
    { t[NR] = $1; sum += $1 }
    END { printf "%s: launch to usable main window over %d runs: min %.0f ms, median %.0f ms, max %.0f ms, mean %.0f ms\n",
                 lang, n, t[1], t[int((NR + 1) / 2)], t[NR], sum / NR }'
done
