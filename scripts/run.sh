#!/bin/bash
# Builds the programs and starts one of them under Wine on the user's display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KES_BUILD:-$root/build}
program=${1:-Kestrune}

bash "$root/scripts/deps.sh"
KES_WIN_TARGETS="$program" bash "$root/scripts/build.sh"
if [[ -z "${DISPLAY:-}" ]]; then
  echo "run: no display (DISPLAY is not set); start this from a desktop session" >&2
  exit 1
fi
source "$root/scripts/env.sh"
# A prefix of its own: the test prefix is tuned for Xvfb (unmanaged windows).
kes_prefix_init "$build/win/runprefix"
exe=$(find "$build/win" -name "$program.exe" -print -quit)
[[ -n "$exe" ]] || { echo "run: $program.exe was not built" >&2; exit 1; }
exec wine "$exe"
