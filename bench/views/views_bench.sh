#!/bin/bash
# Runs the device list benchmark under Wine as scripts/wine-bench.sh runs a program: the test
# prefix of the build tree, its wineserver and an X display of its own, under the shared test
# lock (it binds loopback ports that tests use too). Arguments go to the program.
#
# usage: bench/views/views_bench.sh [BUILD_DIR] [REPETITIONS [SERVERS]]
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KES_BUILD:-$root/build}
if [[ $# -gt 0 && ! $1 =~ ^[0-9]+$ ]]; then
  build=$1
  shift
fi
build=$(realpath -m "$build")
program="$build/win/tests/app/views_bench.exe"
[[ -f "$program" ]] || { echo "build the Windows target views_bench first: $program" >&2; exit 2; }
KES_BUILD="$build" exec bash "$root/scripts/wine-bench.sh" "$program" "$@"
