#!/bin/sh
# Starts or stops the pseudo-terminal pair of the COM-port tests and maps it into the test Wine
# prefix: socat joins two ptys, "port" (a fresh terminal with the system's default settings,
# COM<port>) and "peer" (raw, COM<peer>, the test's far end of the line).
#   serial_pty.sh start|stop <work dir> <port number> <peer number>
# A holder process per terminal keeps it open between the test's opens, so that socat never sees
# a hang-up, and makes it the controlling terminal of a session of its own: else the wineserver
# (a session leader without one, which opens the device for the test) takes the first terminal
# it opens as its own, and the hang-up when socat stops makes it print every object it holds.
# Everything started is stopped by its pid file; the links go with it.
set -u
action=$1 dir=$2 port=$3 peer=$4
: "${WINEPREFIX:?WINEPREFIX is not set: run the tests through scripts/test.sh}"
life=900

. "$(dirname "$0")/../support/agent_common.sh"

# Removes a COM mapping of the prefix, only when it is ours (it points into the work dir).
unmap() {
  link=$WINEPREFIX/dosdevices/com$1
  case $(readlink "$link" 2>/dev/null) in
  "$dir"/*) rm -f "$link" ;;
  esac
}

stop_all() {
  unmap "$port"
  unmap "$peer"
  stop_pid "$dir/holder-port.pid" sleep
  stop_pid "$dir/holder-peer.pid" sleep
  # socat runs under timeout, which passes the signal on and ends with it.
  stop_pid "$dir/socat.pid" timeout
}

case $action in
start)
  stop_all
  for n in "$port" "$peer"; do
    if [ -e "$WINEPREFIX/dosdevices/com$n" ] || [ -L "$WINEPREFIX/dosdevices/com$n" ]; then
      echo "serial_pty: COM$n is already mapped in $WINEPREFIX" >&2
      exit 1
    fi
  done
  rm -rf "$dir"
  mkdir -p "$dir"
  timeout "$life" socat -d pty,link="$dir/port" pty,link="$dir/peer",raw,echo=0 \
    </dev/null >"$dir/socat.log" 2>&1 &
  echo $! >"$dir/socat.pid"
  for _ in $(seq 100); do
    [ -e "$dir/port" ] && [ -e "$dir/peer" ] && break
    sleep 0.05
  done
  if ! [ -e "$dir/port" ] || ! [ -e "$dir/peer" ]; then
    echo "serial_pty: socat made no pty pair" >&2
    cat "$dir/socat.log" >&2
    stop_all
    exit 1
  fi
  # setsid execs in place (a background job of this script leads no process group), so the pid
  # is the holder's.
  for end in port peer; do
    setsid --ctty sleep "$life" 0<>"$dir/$end" >/dev/null 2>&1 &
    echo $! >"$dir/holder-$end.pid"
  done
  # Ready once each holder is a sleep with its terminal as its own (field 7 of its stat).
  for end in port peer; do
    pid=$(cat "$dir/holder-$end.pid")
    for _ in $(seq 100); do
      grep -q sleep "/proc/$pid/comm" 2>/dev/null && [ "$(cut -d' ' -f7 "/proc/$pid/stat")" != 0 ] && break
      sleep 0.05
    done
    if ! [ "$(cut -d' ' -f7 "/proc/$pid/stat" 2>/dev/null)" != 0 ]; then
      echo "serial_pty: the $end terminal did not become its holder's" >&2
      stop_all
      exit 1
    fi
  done
  mkdir -p "$WINEPREFIX/dosdevices"
  ln -s "$dir/port" "$WINEPREFIX/dosdevices/com$port"
  ln -s "$dir/peer" "$WINEPREFIX/dosdevices/com$peer"
  echo "serial_pty: COM$port and COM$peer joined in $dir"
  ;;
stop)
  stop_all
  ;;
*)
  echo "usage: $0 start|stop <work dir> <port number> <peer number>" >&2
  exit 2
  ;;
esac
