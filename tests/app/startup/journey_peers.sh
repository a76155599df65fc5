#!/bin/bash
# Runs the journey test of Kestrune.exe inside the test network of netns_run.sh, with the real
# peers its servers need started in the servers' namespace first and stopped after it:
# net-snmp's agent answering on every server address (the extended values), and ser2net serving
# a socat pseudo-terminal as telnet RFC 2217 on the first serial server's address, the terminal's
# far end a TCP socket the test connects to.
#
# usage: journey_peers.sh WORKDIR COMMAND [ARG...]   (run by netns_run.sh; needs KES_NETNS_SERVERS)
# The command sees KES_JOURNEY_PEERS=1 once the peers answer.
set -u
dir=$(realpath -m "$1")
shift
servers_ns=${KES_NETNS_SERVERS:?run through netns_run.sh}
readonly serial_server=198.18.1.19
readonly far_end_port=29401
readonly life=600
export MIBS= MIBDIRS=/nonexistent

rm -rf "$dir"
mkdir -p "$dir/persist"
: >"$dir/groups"

in_servers() { ip netns exec "$servers_ns" "$@"; }

# A helper in the servers' namespace, in a process group of its own that "stop_all" ends.
start_group() {  # name, command...
  local name=$1
  shift
  in_servers setsid timeout "$life" "$@" </dev/null >"$dir/$name.log" 2>&1 &
  echo $! >>"$dir/groups"
}

stop_all() {
  local g
  if [[ -f "$dir/snmpd.pid" ]]; then
    local pid
    pid=$(cat "$dir/snmpd.pid")
    [[ -n "$pid" ]] && grep -q snmpd "/proc/$pid/comm" 2>/dev/null && kill "$pid"
    rm -f "$dir/snmpd.pid"
  fi
  for g in $(cat "$dir/groups" 2>/dev/null); do kill -TERM -- "-$g" 2>/dev/null; done
  for _ in $(seq 50); do
    local alive=0
    for g in $(cat "$dir/groups" 2>/dev/null); do kill -0 -- "-$g" 2>/dev/null && alive=1; done
    [[ $alive == 0 ]] && break
    sleep 0.1
  done
  for g in $(cat "$dir/groups" 2>/dev/null); do kill -KILL -- "-$g" 2>/dev/null; done
  : >"$dir/groups"
}
trap stop_all EXIT

listening() {  # address port: whether something listens there (in the servers' namespace)
  in_servers ss -ltnH "src $1:$2" 2>/dev/null | grep -q .
}
wait_listening() {
  for _ in $(seq 200); do
    listening "$1" "$2" && return 0
    sleep 0.05
  done
  echo "journey_peers: nothing listens on $1:$2" >&2
  return 1
}

# The extended values every server reports: the maker's MIB with one port, the location, the
# firmware and the wireless values.
cat >"$dir/snmpd.conf" <<CONF
rocommunity public 198.18.0.0/16
override 1.3.6.1.2.1.1.5.0 octet_str "journey-agent"
override 1.3.6.1.2.1.1.6.0 octet_str "Lab bench 7"
override 1.3.6.1.4.1.683.1.9.0 octet_str "J 4.2"
override 1.3.6.1.4.1.683.6.2.3.2.1.16.1 octet_str "Desk port"
override 1.3.6.1.4.1.683.6.2.3.2.1.15.1 octet_str "MDL:Journey 1;"
override 1.3.6.1.4.1.683.6.2.3.2.1.16.2 octet_str "Second port"
override 1.3.6.1.4.1.683.6.2.3.2.1.15.2 octet_str "MDL:Journey 2;"
override 1.3.6.1.4.1.683.8.3.18.0 integer 1
override 1.3.6.1.4.1.683.8.3.16.0 octet_str "Good"
override 1.3.6.1.4.1.683.8.3.4.0 octet_str "journey-wlan"
override 1.3.6.1.4.1.683.8.3.10.0 octet_str "journey-wlan"
override 1.3.6.1.4.1.683.8.3.3.0 integer 11
override 1.3.6.1.4.1.683.8.3.1.0 integer 3
override 1.3.6.1.4.1.683.8.3.12.0 integer 80
override 1.3.6.1.4.1.683.8.3.17.0 octet_str "WPA2-PSK"
CONF
# On every address of the servers' namespace: each server's requests are answered from its own.
if ! in_servers env SNMP_PERSISTENT_DIR="$dir/persist" snmpd -Lf "$dir/snmpd.log" -C -c "$dir/snmpd.conf" \
    -p "$dir/snmpd.pid" udp:0.0.0.0:161; then
  echo "journey_peers: snmpd does not start" >&2
  cat "$dir/snmpd.log" >&2
  exit 1
fi
# The addresses come with the simulator's configuration of the test; the link address is there.
ok=0
for _ in $(seq 100); do
  if snmpget -v1 -c public -r0 -t0.2 198.18.0.2 1.3.6.1.2.1.1.6.0 >/dev/null 2>&1; then ok=1; break; fi
  sleep 0.1
done
if [[ $ok != 1 ]]; then
  echo "journey_peers: snmpd does not answer across the test link" >&2
  cat "$dir/snmpd.log" >&2
  exit 1
fi

# The serial server's terminal: a new one whenever its far end has closed.
start_group socat bash -c "while :; do socat -d pty,raw,echo=0,link='$dir/ttyser' \
  tcp-listen:$far_end_port,bind=$serial_server,reuseaddr; sleep 0.1; done"
wait_listening $serial_server $far_end_port || exit 1
# The server's first port (index 0): RFC 2217 on TCP 9200, raw on 9100.
cat >"$dir/ser2net.yaml" <<YAML
connection: &rfc
  accepter: telnet(rfc2217),tcp,$serial_server,9200
  connector: serialdev,$dir/ttyser,9600n81,local
connection: &raw
  accepter: tcp,$serial_server,9100
  connector: serialdev,$dir/ttyser,9600n81,local
YAML
start_group ser2net ser2net -n -c "$dir/ser2net.yaml"
for p in 9200 9100; do wait_listening $serial_server $p || exit 1; done

KES_JOURNEY_PEERS=1 KES_JOURNEY_FAR_END="$serial_server:$far_end_port" "$@"
status=$?
stop_all
exit $status
