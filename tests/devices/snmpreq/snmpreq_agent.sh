#!/bin/sh
# Starts or stops the agents that the request-layer and extended-information tests talk to:
# net-snmp's agent on one loopback address and, when its path is given, the scripted agent of
# the tests on two more.
#   snmpreq_agent.sh start|stop <work dir> <agent address> [<scripted agent> <address> <other>
#                                                            <silent address>]
# The agent reads only the configuration written here: one read community for loopback
# managers and an override line per value the tests read. It plays the print servers of the
# extended-information tests: the maker's own MIB (1.3.6.1.4.1.683) with two ports and
# wireless values, a second maker's MIB with wireless off, one that shows a wired server,
# and one that holds the firmware version only.
set -u
action=$1 dir=$2 address=$3
scripted=${4:-} scripted_address=${5:-} scripted_other=${6:-} scripted_silent=${7:-}
pidfile=$dir/snmpd.pid
scripted_pidfile=$dir/scripted.pid
# The scripted agent ends by itself after this many seconds.
scripted_lifetime=900
export MIBS= MIBDIRS=/nonexistent

. "$(dirname "$0")/../../support/agent_common.sh"

stop_agent() {
  stop_pid "$scripted_pidfile" snmpreq_agent
  stop_pid "$pidfile" snmpd
}

case $action in
start)
  stop_agent
  rm -rf "$dir"
  mkdir -p "$dir/persist"
  tab=$(printf '\t')
  cat >"$dir/snmpd.conf" <<CONF
rocommunity kesreq 127.0.0.0/8
override 1.3.6.1.2.1.1.5.0 octet_str "kes-request-agent"
override 1.3.6.1.2.1.1.6.0 octet_str "Building 2, Room 201, next to the plotter on the left wall"
override 1.3.6.1.4.1.99990.1.1.0 integer -129
override 1.3.6.1.4.1.99990.1.2.0 counter 4294967295
override 1.3.6.1.4.1.99990.1.3.0 object_id 1.3.6.1.4.1.683.1.9
override 1.3.6.1.4.1.99990.1.4.0 timeticks 123456
override 1.3.6.1.4.1.99990.1.6.0 octet_str ""
override 1.3.6.1.4.1.99990.1.7.0 uinteger 3000000000
override 1.3.6.1.4.1.683.1.9.0 octet_str "V5.12 build 7781"
override 1.3.6.1.4.1.683.6.2.3.2.1.16.1 octet_str "Front${tab}desk${tab}printer"
override 1.3.6.1.4.1.683.6.2.3.2.1.15.1 octet_str "MFG:Acme;MDL:LaserPro 9000;CLS:PRINTER;"
override 1.3.6.1.4.1.683.6.2.3.2.1.16.2 octet_str "Label printer"
override 1.3.6.1.4.1.683.6.2.3.2.1.15.2 octet_str "MDL:Jet 2"
override 1.3.6.1.4.1.683.8.3.18.0 integer 2
override 1.3.6.1.4.1.683.8.3.16.0 octet_str "Excellent"
override 1.3.6.1.4.1.683.8.3.4.0 octet_str "kes-wlan"
override 1.3.6.1.4.1.683.8.3.10.0 octet_str "kes-wlan-now"
override 1.3.6.1.4.1.683.8.3.3.0 integer 11
override 1.3.6.1.4.1.683.8.3.1.0 integer 3
override 1.3.6.1.4.1.683.8.3.12.0 integer 87
override 1.3.6.1.4.1.683.8.3.17.0 octet_str "WPA2-PSK"
override 1.3.6.1.4.1.1240.2.3.5.1.9.0 octet_str "OEM 1.0"
override 1.3.6.1.4.1.1240.2.3.5.6.2.3.2.1.16.1 octet_str "OEM port"
override 1.3.6.1.4.1.1240.2.3.5.6.2.3.2.1.15.1 octet_str "MDL:OEM"
override 1.3.6.1.4.1.1240.2.3.5.8.3.18.0 integer 1
override 1.3.6.1.4.1.1240.2.3.5.8.3.16.0 octet_str "Good"
override 1.3.6.1.4.1.1240.2.3.5.8.3.4.0 octet_str "oem-wlan"
override 1.3.6.1.4.1.1240.2.3.5.8.3.10.0 octet_str "oem-wlan"
override 1.3.6.1.4.1.1240.2.3.5.8.3.3.0 integer 3
override 1.3.6.1.4.1.1240.2.3.5.8.3.1.0 integer 1
override 1.3.6.1.4.1.1240.2.3.5.8.3.12.0 integer 50
override 1.3.6.1.4.1.1240.2.3.5.8.3.17.0 octet_str "None"
override 1.3.6.1.4.1.99998.1.9.0 octet_str "W 2.0"
override 1.3.6.1.4.1.99998.6.2.3.2.1.16.1 octet_str "Wired port"
override 1.3.6.1.4.1.99998.6.2.3.2.1.15.1 integer 5
override 1.3.6.1.4.1.99998.8.3.18.0 integer 2
override 1.3.6.1.4.1.99998.8.3.16.0 integer 4
override 1.3.6.1.4.1.99998.8.3.4.0 octet_str "wired-ssid"
override 1.3.6.1.4.1.99998.8.3.10.0 octet_str "wired-now"
override 1.3.6.1.4.1.99998.8.3.3.0 integer 13
override 1.3.6.1.4.1.99998.8.3.1.0 integer 3
override 1.3.6.1.4.1.99998.8.3.12.0 integer 0
override 1.3.6.1.4.1.99998.8.3.17.0 octet_str "Open"
override 1.3.6.1.4.1.99997.1.9.0 octet_str "F 3.1"
CONF
  if ! start_snmpd "$dir" "$address" kesreq snmpreq_agent; then
    stop_agent
    exit 1
  fi
  [ -n "$scripted" ] || exit 0
  for _ in $(seq 30); do
    "$scripted" "$scripted_address" "$scripted_other" "$scripted_lifetime" $scripted_silent \
      >"$dir/scripted.log" 2>&1 </dev/null &
    echo $! >"$scripted_pidfile"
    for _ in $(seq 50); do
      if snmpget -v1 -c ok/ready -r0 -t0.2 "$scripted_address" 1.3.6.1.2.1.1.5.0 >/dev/null 2>&1; then
        exit 0
      fi
      # It ends at once when it cannot bind its port (a zombie until this shell reaps it).
      state=$(cut -d' ' -f3 "/proc/$(cat "$scripted_pidfile")/stat" 2>/dev/null)
      [ -n "$state" ] && [ "$state" != Z ] || break
      sleep 0.1
    done
    stop_pid "$scripted_pidfile" snmpreq_agent
    sleep 1
  done
  echo "snmpreq_agent: the scripted agent on $scripted_address does not answer" >&2
  cat "$dir/scripted.log" >&2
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
