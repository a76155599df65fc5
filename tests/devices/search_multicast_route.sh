#!/bin/sh
# Routes the discovery multicast group to the loopback interface for the search tests (add), and
# removes that route again (del). The status file says "lo" only when the group is routed there,
# so that no test sends to the group while it would leave the loopback interface.
set -u
action=$1
status=$2
group=224.0.1.55
case "$action" in
  add)
    rm -f "$status"
    if ip route replace "$group/32" dev lo src 127.0.0.1 2>/dev/null &&
        ip route get "$group" 2>/dev/null | grep -q " dev lo "; then
      echo lo > "$status"
    else
      echo "none: the group cannot be routed to the loopback interface here" > "$status"
    fi
    ;;
  del)
    ip route del "$group/32" dev lo src 127.0.0.1 2>/dev/null
    rm -f "$status"
    ;;
esac
exit 0
