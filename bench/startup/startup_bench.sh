#!/bin/bash
# Builds Kestrune.exe and the start-up benchmark and runs it under Wine on an Xvfb display, under
# the shared test lock (the program's start may bind the loopback ports that tests use).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KES_BUILD:-$root/build}
KES_WIN_TARGETS="Kestrune StartupBench" KES_NATIVE_TARGETS=none bash "$root/scripts/build.sh"
source "$root/scripts/env.sh"
trap kes_env_stop EXIT
exec 9>/tmp/kes-ctest.lock
flock 9
kes_env_start "$build/win/wineprefix" >/dev/null
wine "$build/win/bench/startup/StartupBench.exe" "$build/win/app/Kestrune.exe"
