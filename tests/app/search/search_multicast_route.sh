#!/bin/sh
# Routes the discovery multicast group to the loopback interface for the search tests (add), and
# removes that route again (del) once no run in any build tree needs it any more: runs are
# counted under a lock, because a second run's clean-up must not take the route away while a
# first one still sends to the group (without it the group would be routed off the host).
# The status file says "lo" only when the group is routed there, so that no test sends to the
# group otherwise. A run killed before its clean-up leaves the route, which is the safe side.
set -u
action=$1
status=$2
group=224.0.1.55
# The route is the machine's, so its count is too, and like the route it goes at a reboot.
mkdir -p /run/lock
lock=/run/lock/kes-search-multicast-route.lock
count=/run/lock/kes-search-multicast-route.count
exec 9>"$lock"
flock 9
runs=$(cat "$count" 2>/dev/null || echo 0)
case "$runs" in ''|*[!0-9]*) runs=0 ;; esac
case "$action" in
  add)
    rm -f "$status"
    if ip route replace "$group/32" dev lo src 127.0.0.1 2>/dev/null &&
        ip route get "$group" 2>/dev/null | grep -q " dev lo "; then
      echo $((runs + 1)) > "$count"
      echo lo > "$status"
    else
      echo "none: the group cannot be routed to the loopback interface here" > "$status"
    fi
    ;;
  del)
    if [ -f "$status" ] && grep -q '^lo' "$status"; then
      runs=$((runs > 0 ? runs - 1 : 0))
      echo "$runs" > "$count"
      [ "$runs" -eq 0 ] && ip route del "$group/32" dev lo src 127.0.0.1 2>/dev/null
    fi
    rm -f "$status"
    ;;
esac
exit 0
