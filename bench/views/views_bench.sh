#!/bin/bash
# Runs the device list benchmark under Wine: the test prefix of the build tree, its wineserver
# and an X display of its own (scripts/env.sh), stopped again on exit. It binds loopback ports
# that tests use too, so it runs under the shared test lock. Arguments go to the program.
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
source "$root/scripts/env.sh"
trap kes_env_stop EXIT
exec 9>/tmp/kes-ctest.lock
flock 9
kes_env_start "$build/win/wineprefix" || exit 2
"$root/scripts/wine-run" "$program" "$@"
