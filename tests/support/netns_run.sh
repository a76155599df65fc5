#!/bin/bash
# Runs one command under Wine inside a test network of its own, where broadcasts really travel:
# two network namespaces joined by a veth pair, the searcher's (198.18.0.1/16 on kes0) and the
# servers' (198.18.0.2/16 and HOSTS more addresses from 198.18.1.1 on kes1), both with lo up;
# broadcasts and multicasts of the searcher leave by the link.
# The addresses exist only inside these namespaces. Wine creates its sockets in the wineserver,
# so a wineserver of a prefix of its own runs inside the searcher's namespace; the X display is
# reached through its file-system socket. Everything made here is removed again on exit.
#
# usage: netns_run.sh PREFIX HOSTS COMMAND [ARG...]
#   PREFIX  Wine prefix for this run (made on first use, kept for later runs)
#   HOSTS   number of server addresses to add (198.18.1.1 onwards)
# The command sees KES_NETNS_SERVERS (the servers' namespace, for nsenter --net=/run/netns/...),
# KES_NETNS_SUBNET_BROADCAST (198.18.255.255) and KES_NETNS_FIRST_SERVER (198.18.1.1).
# Exits with the command's status, or 77 (skipped) when no namespace can be made here.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
prefix=$(realpath -m "$1")
hosts=$2
shift 2
readonly skip_status=77
readonly first_server=198.18.1.1

tag="kes-$$-$RANDOM"
client="$tag-c"
servers="$tag-s"
made=()

# Ends the processes still running in one of our own namespaces, by their ids.
end_namespace_processes() {
  local ns=$1 pids
  pids=$(ip netns pids "$ns" 2>/dev/null) || return 0
  [[ -n "$pids" ]] || return 0
  kill $pids 2>/dev/null
  for _ in $(seq 50); do
    pids=$(ip netns pids "$ns" 2>/dev/null)
    [[ -z "$pids" ]] && return 0
    sleep 0.1
  done
  kill -9 $pids 2>/dev/null
}

cleanup() {
  if [[ " ${made[*]} " == *" $client "* ]]; then
    ip netns exec "$client" env WINEPREFIX="$prefix" timeout 20 wineserver -k >/dev/null 2>&1
    ip netns exec "$client" env WINEPREFIX="$prefix" timeout 20 wineserver -w >/dev/null 2>&1
  fi
  for ns in "${made[@]}"; do
    end_namespace_processes "$ns"
    ip netns del "$ns" 2>/dev/null
  done
  made=()
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# What a run that was killed outright left behind: the wineserver of this prefix (else this run's
# Wine would reach it, in its old namespace) and the names of its namespaces.
WINEPREFIX="$prefix" timeout 20 wineserver -k >/dev/null 2>&1
for ns in $(ip netns list 2>/dev/null | awk '{print $1}' | grep -E '^kes-[0-9]+-[0-9]+-[cs]$'); do
  pid=${ns#kes-}
  pid=${pid%%-*}
  [[ -d /proc/$pid ]] || ip netns del "$ns" 2>/dev/null
done

if ! err=$(ip netns add "$client" 2>&1); then
  echo "SKIP: cannot make a network namespace here (needs CAP_SYS_ADMIN and CAP_NET_ADMIN): $err"
  exit $skip_status
fi
made+=("$client")
if ! err=$(ip netns add "$servers" 2>&1) ||
    ! err=$(ip -n "$client" link add kes0 type veth peer name kes1 netns "$servers" 2>&1); then
  echo "SKIP: cannot make the test network (veth pair) here: $err"
  exit $skip_status
fi
made+=("$servers")

fail() { echo "netns_run: $*" >&2; exit 1; }

# Host n (0-based) of the servers' addresses: 198.18.1.1 + n.
host_address() {
  local v=$(( (1 << 8 | 1) + $1 ))
  echo "198.18.$(( v >> 8 )).$(( v & 255 ))"
}

ip -n "$client" link set lo up || fail "lo of the searcher's namespace"
ip -n "$servers" link set lo up || fail "lo of the servers' namespace"
ip -n "$client" addr add 198.18.0.1/16 brd + dev kes0 || fail "searcher address"
ip -n "$servers" addr add 198.18.0.2/16 brd + dev kes1 || fail "servers' link address"
for (( n = 0; n < hosts; ++n )); do
  echo "addr add $(host_address $n)/16 dev kes1"
done | ip -n "$servers" -batch - || fail "server addresses"
ip -n "$client" link set kes0 up || fail "searcher link"
ip -n "$servers" link set kes1 up || fail "servers' link"
# The limited broadcast and the multicast groups leave by the test link (there is no default
# route in here); the servers join their groups on 198.18.0.2.
ip -n "$client" route add 255.255.255.255/32 dev kes0 || fail "broadcast route"
ip -n "$client" route add 224.0.0.0/4 dev kes0 || fail "multicast route"
# Many servers answer at once: let a socket ask for a large receive buffer. Only where the
# kernel keeps this limit per namespace (a namespace of its own shows the file), so that the
# host's own setting is never touched.
ip netns exec "$client" sh -c '[ -w /proc/sys/net/core/rmem_max ] &&
  [ "$(cat /proc/sys/net/core/rmem_max)" -lt 4194304 ] && echo 4194304 > /proc/sys/net/core/rmem_max' 2>/dev/null

# A wineserver of this run's own prefix, inside the searcher's namespace, with Wine's services
# started before the command so that they hold none of its output open.
ip netns exec "$client" bash -c '
  source "$1/scripts/env.sh"
  kes_prefix_init "$2"
  wineserver -p
  wine cmd /c exit </dev/null >/dev/null 2>&1
  wine reg add "HKCU\Software\Wine\X11 Driver" /v Managed /d N /f </dev/null >/dev/null 2>&1
  exit 0' netns-wine "$root" "$prefix" || fail "Wine prefix $prefix"

ip netns exec "$client" env WINEPREFIX="$prefix" KES_NETNS_SERVERS="$servers" \
  KES_NETNS_SUBNET_BROADCAST=198.18.255.255 KES_NETNS_FIRST_SERVER="$first_server" "$@"
status=$?
exit $status
