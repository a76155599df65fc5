# Test environment, sourced by scripts/test.sh and scripts/run.sh: the 32-bit Wine prefix in
# the build tree, a persistent wineserver for it, and an Xvfb display for windows.
# Everything started here is stopped again by kes_env_stop.

kes_prefix_init() {  # prefix
  export WINEPREFIX="$(realpath -m "$1")" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    echo "env: creating the Wine prefix $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
}

# An Xvfb display of its own in DISPLAY; kes_env_stop stops it.
kes_display_start() {
  KES_XVFB_PID=""
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -ac 3>"$fdfile" >/dev/null 2>&1 &
  KES_XVFB_PID=$!
  for _ in $(seq 100); do [[ -s "$fdfile" ]] && break; sleep 0.1; done
  [[ -s "$fdfile" ]] || { echo "env: Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$fdfile")"
  rm -f "$fdfile"
}

kes_env_start() {  # prefix
  kes_display_start || return 1
  kes_prefix_init "$1"
  wineserver -p
  # Start Wine's own services now, outside the test runner, so that no test's output pipe
  # is held open by them after the test ends.
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
  # Xvfb runs no window manager: unmanaged windows spare Wine its two-second wait for a
  # window manager's answer each time a window is hidden.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 || true
  echo "env: Wine prefix $WINEPREFIX, display $DISPLAY"
}

kes_env_stop() {
  if [[ -n "${WINEPREFIX:-}" ]]; then
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
  fi
  if [[ -n "${KES_XVFB_PID:-}" ]]; then
    kill "$KES_XVFB_PID" 2>/dev/null || true
    wait "$KES_XVFB_PID" 2>/dev/null || true
    KES_XVFB_PID=""
  fi
}
