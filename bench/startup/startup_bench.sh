#!/bin/bash
# Builds Kestrune.exe and the start-up benchmark and runs it as scripts/wine-bench.sh runs a
# program: under Wine on an Xvfb display, under the shared test lock (the program's start may
# bind the loopback ports that tests use).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KES_BUILD:-$root/build}
KES_WIN_TARGETS="Kestrune StartupBench" KES_NATIVE_TARGETS=none bash "$root/scripts/build.sh"
KES_BUILD="$build" exec bash "$root/scripts/wine-bench.sh" "$build/win/bench/startup/StartupBench.exe" \
  "$build/win/app/Kestrune.exe"
