#!/bin/sh
# Starts or stops a datagram echo at port 161 of one loopback address (socat), the stand-in
# agent of the UDP transport tests: every datagram goes back to its sender unchanged.
#   udp_echo.sh start|stop <work dir> <address>
set -u
action=$1 dir=$2 address=$3
pidfile=$dir/socat.pid

. "$(dirname "$0")/../support/agent_common.sh"

stop_echo() { stop_pid "$pidfile" socat; }

case $action in
start)
  stop_echo
  mkdir -p "$dir"
  # Port 161 may be held for a moment by a test under Wine, which binds a loopback address
  # as "any address": start again while socat gives up.
  for _ in $(seq 30); do
    socat -T 5 "UDP4-RECVFROM:161,bind=$address,reuseaddr,fork" SYSTEM:cat </dev/null \
      >"$dir/socat.log" 2>&1 &
    echo $! >"$pidfile"
    for _ in $(seq 20); do
      if ss -Huln "src $address:161" | grep -q .; then exit 0; fi
      kill -0 "$(cat "$pidfile")" 2>/dev/null || break
      sleep 0.1
    done
    stop_echo
    sleep 1
  done
  echo "udp_echo: socat does not listen on $address:161" >&2
  cat "$dir/socat.log" >&2
  stop_echo
  exit 1
  ;;
stop)
  stop_echo
  ;;
*)
  echo "usage: $0 start|stop <work dir> <address>" >&2
  exit 2
  ;;
esac
