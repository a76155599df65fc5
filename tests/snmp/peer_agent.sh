#!/bin/sh
# Starts or stops the net-snmp agent that the SNMP peer tests talk to, on one loopback address.
#   peer_agent.sh start|stop <work dir> <agent address>
# The agent reads only the configuration written here: one community for loopback managers
# and an override line per value the tests read.
set -u
action=$1 dir=$2 address=$3
pidfile=$dir/snmpd.pid
export MIBS= MIBDIRS=/nonexistent

. "$(dirname "$0")/../support/agent_common.sh"

stop_agent() { stop_pid "$pidfile" snmpd; }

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
  start_snmpd "$dir" "$address" kestest peer_agent && exit 0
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
