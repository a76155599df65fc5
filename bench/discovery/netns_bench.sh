#!/bin/bash
# Runs the discovery benchmark over a real link: the test network of tests/support/netns_run.sh
# with 1024 server addresses, an X display of its own when none is set, and the Wine program
# netns_discovery_bench of a Windows build, under the shared test lock. Arguments after the
# build directory go to the program (default: 250 and 1000 servers, Broadcast 3000 ms, 3 runs
# each).
#
# usage: bench/discovery/netns_bench.sh [BUILD_DIR] [--broadcast-ms B] [--pace US] [--runs R]
#                                       [--directed] [SERVERS...]
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KES_BUILD:-$root/build}
if [[ $# -gt 0 && $1 != --* && ! $1 =~ ^[0-9]+$ ]]; then
  build=$1
  shift
fi
build=$(realpath -m "$build")
program="$build/win/tests/app/netns_discovery_bench.exe"
[[ -f "$program" ]] || { echo "build the Windows target netns_discovery_bench first: $program" >&2; exit 2; }

source "$root/scripts/env.sh"
trap kes_env_stop EXIT
# The test network's addresses and ports are the tests' too.
exec 9>/tmp/kes-ctest.lock
flock 9
if [[ -z "${DISPLAY:-}" ]]; then kes_display_start || exit 1; fi
bash "$root/tests/support/netns_run.sh" "$build/win/netns-prefix-bench" 1024 \
  "$root/scripts/wine-run" "$program" "$@"
