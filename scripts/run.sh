#!/bin/bash
# Builds the programs and starts one of them under Wine on the user's display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KES_BUILD:-$root/build}
program=${1:-Kestrune}
asked=${1:+ $1}  # the program as the user named it, if at all

# The programs are Windows GUI programs: without an X display there is nothing to start, so
# this is checked before anything is installed or built.
no_display() {
  cat >&2 <<EOF
run: $1
Kestrune and Tolvane are desktop programs and need an X display. Either
  - run this from a desktop session (a terminal on the desktop), or
  - log in with X forwarding (ssh -X) or open a remote desktop (a VNC session) and run it
    there, or
  - give it a virtual display of its own (nothing is shown, e.g. to see that it starts):
        xvfb-run -a bash scripts/run.sh$asked
    (xvfb-run comes with the xvfb package; bash scripts/deps.sh installs it).
EOF
  exit 1
}
if [[ -z "${DISPLAY:-}" ]]; then
  no_display "no display (DISPLAY is not set)"
fi
if command -v xdpyinfo >/dev/null && ! xdpyinfo >/dev/null 2>&1; then
  no_display "the display $DISPLAY does not answer"
fi

bash "$root/scripts/deps.sh"
KES_WIN_TARGETS="$program" bash "$root/scripts/build.sh"
source "$root/scripts/env.sh"
# A prefix of its own: the test prefix is tuned for Xvfb (unmanaged windows).
kes_prefix_init "$build/win/runprefix"
exe=$(find "$build/win" -name "$program.exe" -print -quit)
[[ -n "$exe" ]] || { echo "run: $program.exe was not built" >&2; exit 1; }
exec wine "$exe"
