#!/bin/bash
# Starts or stops the real serial-server peers of the link tests: socat makes a pseudo-terminal per
# server port (its far end a TCP socket of the test), ser2net serves them raw and as telnet RFC 2217.
# Usage: link_peers.sh start|stop <dir> <address>. Everything started is stopped by "stop", by its
# process group; each helper also ends by itself after a while should "stop" never run.
set -u
cmd=$1 dir=$2 ip=$3
life=900

start_group() {  # name, command...: runs the command in its own process group, notes the group
  local name=$1
  shift
  setsid timeout "$life" "$@" </dev/null >"$dir/$name.log" 2>&1 &
  echo $! >>"$dir/groups"
}

wait_listening() {  # port
  for _ in $(seq 200); do
    ss -ltnH "src $ip:$1" 2>/dev/null | grep -q . && return 0
    sleep 0.05
  done
  echo "link_peers: nothing listens on $ip:$1" >&2
  return 1
}

stop_all() {
  [[ -f "$dir/groups" ]] || return 0
  local g
  for g in $(cat "$dir/groups"); do kill -TERM -- "-$g" 2>/dev/null; done
  for _ in $(seq 50); do
    local alive=0
    for g in $(cat "$dir/groups"); do kill -0 -- "-$g" 2>/dev/null && alive=1; done
    [[ $alive == 0 ]] && break
    sleep 0.1
  done
  for g in $(cat "$dir/groups"); do kill -KILL -- "-$g" 2>/dev/null; done
  rm -f "$dir/groups"
}

case $cmd in
  start)
    stop_all
    # Peers of another run (another build tree) would answer in place of ours: refuse instead.
    for p in 29100 29101 29200 29301 29311 29312 29321; do
      if ss -ltnH "src $ip:$p" 2>/dev/null | grep -q .; then
        echo "link_peers: $ip:$p is in use by another run" >&2
        exit 1
      fi
    done
    rm -rf "$dir"
    mkdir -p "$dir"
    # tty name, far-end port. A terminal's socat ends with its far end; the next one starts only
    # after it, so that a rerun of the tests finds a fresh terminal and no two share the name.
    for pty in "raw 29301" "rfc 29311" "idle 29321"; do
      set -- $pty
      start_group "socat-$1" bash -c "while :; do socat -d pty,raw,echo=0,link='$dir/tty$1' \
        tcp-listen:$2,bind=$ip,reuseaddr; sleep 0.1; done"
    done
    for p in 29301 29311 29321; do wait_listening $p || { stop_all; exit 1; }; done
    # The line settings of the RFC 2217 port, read on request.
    start_group stty socat tcp-listen:29312,bind="$ip",reuseaddr,fork system:"stty -F $dir/ttyrfc -a"
    cat >"$dir/ser2net.yaml" <<YAML
connection: &raw
  accepter: tcp,$ip,29100
  connector: serialdev,$dir/ttyraw,9600n81,local
connection: &rfc
  accepter: telnet(rfc2217),tcp,$ip,29200
  connector: serialdev,$dir/ttyrfc,9600n81,local
connection: &idle
  accepter: tcp,$ip,29101
  timeout: 2
  connector: serialdev,$dir/ttyidle,9600n81,local
YAML
    start_group ser2net ser2net -n -c "$dir/ser2net.yaml"
    for p in 29312 29100 29200 29101; do wait_listening $p || { stop_all; exit 1; }; done
    echo "link_peers: started in $dir"
    ;;
  stop)
    stop_all
    echo "link_peers: stopped"
    ;;
  *)
    echo "usage: $0 start|stop <dir> <address>" >&2
    exit 2
    ;;
esac
