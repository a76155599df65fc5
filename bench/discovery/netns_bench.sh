#!/bin/bash
# Runs the discovery benchmark over a real link: the test network of tests/support/netns_run.sh
# with 1024 server addresses, an X display of its own when none is set, and the Wine program
# netns_discovery_bench of a Windows build. Arguments after the build directory go to the program
# (default: 250 and 1000 servers, Broadcast 3000 ms, 3 runs each).
#
# usage: bench/discovery/netns_bench.sh [BUILD_DIR] [--broadcast-ms B] [--pace US] [--runs R]
#                                       [--directed] [SERVERS...]
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-${KES_BUILD:-$root/build}}
shift || true
program="$build/win/tests/app/netns_discovery_bench.exe"
[[ -f "$program" ]] || { echo "build the Windows target netns_discovery_bench first: $program" >&2; exit 2; }

xvfb=""
stop_display() { [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null; }
trap stop_display EXIT
if [[ -z "${DISPLAY:-}" ]]; then
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -ac 3>"$fdfile" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [[ -s "$fdfile" ]] && break; sleep 0.1; done
  [[ -s "$fdfile" ]] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$fdfile")"
  rm -f "$fdfile"
fi
bash "$root/tests/support/netns_run.sh" "$build/win/netns-prefix-bench" 1024 \
  "$root/scripts/wine-run" "$program" "$@"
