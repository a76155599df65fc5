#!/bin/bash
# Runs one Windows program of a build tree (a benchmark) under Wine as the tests run theirs: the
# tree's Wine prefix, a wineserver and an X display of its own (scripts/env.sh), under the shared
# test lock, as benchmarks bind the tests' loopback ports. Everything it started is stopped again.
#
# usage: scripts/wine-bench.sh PROGRAM.exe [ARGS...]   e.g. build/win/tests/menus/menus_bench.exe
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KES_BUILD:-$root/build}
[[ $# -ge 1 && -f "$1" ]] || { echo "usage: scripts/wine-bench.sh PROGRAM.exe [ARGS...] (build it first)" >&2; exit 2; }
program=$(realpath "$1")
shift
source "$root/scripts/env.sh"
trap kes_env_stop EXIT
exec 9>/tmp/kes-ctest.lock
flock 9
kes_env_start "$build/win/wineprefix" >/dev/null
"$root/scripts/wine-run" "$program" "$@"
