#!/bin/sh
# Starts or stops the net-snmp agent that the SNMP peer tests talk to, on one loopback address.
#   peer_agent.sh start|stop <work dir> <agent address>
# The agent reads only the configuration written here: one community for loopback managers
# and an override line per value the tests read.
set -u
action=$1 dir=$2 address=$3
pidfile=$dir/snmpd.pid
export MIBS= MIBDIRS=/nonexistent

stop_agent() {
  [ -f "$pidfile" ] || return 0
  pid=$(cat "$pidfile")
  # Only the agent this script started: the pid file's process, if it is an snmpd.
  if [ -n "$pid" ] && grep -q snmpd "/proc/$pid/comm" 2>/dev/null; then
    kill "$pid"
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$pidfile"
}

case $action in
start)
  stop_agent
  rm -rf "$dir"
  mkdir -p "$dir/persist"
  cat >"$dir/snmpd.conf" <<CONF
rocommunity kestest 127.0.0.0/8
override 1.3.6.1.2.1.1.5.0 octet_str "kes-agent"
override 1.3.6.1.2.1.1.6.0 octet_str "Rack 7, Room 161"
override 1.3.6.1.4.1.683.6.1.0 integer -129
override 1.3.6.1.4.1.683.6.2.0 counter 4294967295
override 1.3.6.1.4.1.683.6.3.0 object_id 1.3.6.1.4.1.683.1.9
override 1.3.6.1.4.1.683.6.4.0 timeticks 123456
override 1.3.6.1.4.1.683.6.5.0 uinteger 3000000000
override 1.3.6.1.4.1.683.6.6.0 integer 0
override 1.3.6.1.4.1.683.6.7.0 octet_str ""
CONF
  # Port 161 may be held for a moment by a test under Wine, which binds a loopback address
  # as "any address": try again for a while.
  for _ in $(seq 30); do
    if SNMP_PERSISTENT_DIR=$dir/persist snmpd -Lf "$dir/snmpd.log" -C -c "$dir/snmpd.conf" \
      -p "$pidfile" "udp:$address:161"; then
      for _ in $(seq 100); do
        if snmpget -v1 -c kestest -r0 -t0.2 "$address" 1.3.6.1.2.1.1.5.0 >/dev/null 2>&1; then
          exit 0
        fi
        sleep 0.1
      done
      break
    fi
    sleep 1
  done
  echo "peer_agent: snmpd on $address does not answer" >&2
  cat "$dir/snmpd.log" >&2
  stop_agent
  exit 1
  ;;
stop)
  stop_agent
  ;;
*)
  echo "usage: $0 start|stop <work dir> <agent address>" >&2
  exit 2
  ;;
esac
