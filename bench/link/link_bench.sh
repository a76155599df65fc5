#!/bin/bash
# Runs the link benchmark: starts its peers on a loopback address of its own (socat relaying to the
# program's far end, a socat echo, two pseudo-terminals served by ser2net as telnet RFC 2217, one
# with the program as its far end (pty_far_end.py), one echoed by socat), a Wine prefix with its own
# wineserver and an X display, then the Wine program link_bench of a Windows build. Everything it
# started is stopped again on exit. Arguments after the build directory go to the program.
#
# usage: bench/link/link_bench.sh [BUILD_DIR] [--raw-size N] [--rfc-size N] [--log-size N]
#                                 [--rtt-count N] [--limit S] [--chunk N] [--only raw,rfc,log,rtt]
# KES_LINKBENCH_IP (default 127.0.95.1) and KES_LINKBENCH_PORT (default 29501, six ports from it)
# choose where the peers listen; KES_LINKBENCH_FAR_END=socat puts socat at the far end of the RFC 2217
# road's terminal instead (one thread for both ways: see pty_far_end.py).
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KES_BUILD:-$root/build}
if [[ $# -gt 0 && $1 != --* ]]; then
  build=$1
  shift
fi
build=$(realpath -m "$build")
program="$build/win/tests/ports/link_bench.exe"
[[ -f "$program" ]] || { echo "build the Windows target link_bench first: $program" >&2; exit 2; }
for tool in socat ser2net Xvfb wine ss python3; do
  command -v "$tool" >/dev/null || { echo "link_bench: $tool is missing (scripts/deps.sh installs it)" >&2; exit 2; }
done

ip=${KES_LINKBENCH_IP:-127.0.95.1}
base=${KES_LINKBENCH_PORT:-29501}
relay=$base far=$((base + 1)) echo=$((base + 2)) rfc=$((base + 3)) rfcfar=$((base + 4)) rfcecho=$((base + 5))
dir="$build/win/linkbench-peers"
# Each helper also ends by itself after this long, should this script be killed outright.
life=${KES_LINKBENCH_LIFE:-14400}

groups=()
start_group() {  # name, command...: runs the command in a process group of its own
  local name=$1
  shift
  setsid timeout "$life" "$@" </dev/null >"$dir/$name.log" 2>&1 &
  groups+=($!)
}

stop_all() {
  local g alive
  for g in "${groups[@]}"; do kill -TERM -- "-$g" 2>/dev/null; done
  for _ in $(seq 50); do
    alive=0
    for g in "${groups[@]}"; do kill -0 -- "-$g" 2>/dev/null && alive=1; done
    [[ $alive == 0 ]] && break
    sleep 0.1
  done
  for g in "${groups[@]}"; do kill -KILL -- "-$g" 2>/dev/null; done
  groups=()
}

wait_listening() {  # port
  for _ in $(seq 200); do
    ss -ltnH "src $ip:$1" 2>/dev/null | grep -q . && return 0
    sleep 0.05
  done
  echo "link_bench: nothing listens on $ip:$1 (see $dir/*.log)" >&2
  return 1
}

for p in $relay $far $echo $rfc $rfcfar $rfcecho; do
  if ss -ltnH "src $ip:$p" 2>/dev/null | grep -q .; then
    echo "link_bench: $ip:$p is in use (another run?); choose KES_LINKBENCH_IP or KES_LINKBENCH_PORT" >&2
    exit 1
  fi
done

env_started=0
cleanup() {
  stop_all
  [[ $env_started == 1 ]] && kes_env_stop
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

rm -rf "$dir"
mkdir -p "$dir"
# Raw: socat relays each connection to the program's far end; socat echoes.
start_group relay socat tcp-listen:$relay,bind="$ip",reuseaddr,fork tcp:"$ip":$far
start_group echo socat tcp-listen:$echo,bind="$ip",reuseaddr,fork pipe
# RFC 2217: a terminal whose far end is a connection of the program; the far end ends with that
# connection and a new terminal is made, so that every run starts with an empty one.
if [[ ${KES_LINKBENCH_FAR_END:-} == socat ]]; then
  far_end="socat pty,raw,echo=0,link='$dir/ttyfar' tcp-listen:$rfcfar,bind=$ip,reuseaddr"
else
  far_end="python3 '$root/bench/link/pty_far_end.py' '$dir/ttyfar' $ip $rfcfar"
fi
start_group pty-far bash -c "while :; do $far_end & echo \$! >'$dir/ttyfar.pid'; wait \$!; sleep 0.05; done"
start_group pty-echo socat pty,raw,echo=0,link="$dir/ttyecho" pipe
for p in $relay $echo $rfcfar; do wait_listening $p || exit 1; done
for _ in $(seq 100); do [[ -e "$dir/ttyecho" ]] && break; sleep 0.05; done
# ser2net's wait for more characters after each one from the terminal (two characters' time at
# the line's rate) is off: the round trip is to show the link's time, not the server's gathering.
cat >"$dir/ser2net.yaml" <<YAML
connection: &far
  accepter: telnet(rfc2217),tcp,$ip,$rfc
  connector: serialdev,$dir/ttyfar,9600n81,local
  options:
    chardelay: false
connection: &echo
  accepter: telnet(rfc2217),tcp,$ip,$rfcecho
  connector: serialdev,$dir/ttyecho,9600n81,local
  options:
    chardelay: false
YAML
# ser2net, started again whenever it ends. A run whose bytes stopped moving (the link and
# ser2net each in a send that the other does not take) can only be ended by killing ser2net (it
# would wait for that connection on a plain stop) and ending the terminal, whose bytes are stale
# then: the program asks for it with the file end-road.
start_group ser2net bash -c "while :; do ser2net -n -c '$dir/ser2net.yaml' & echo \$! >'$dir/ser2net.pid'; \
  wait \$!; sleep 0.1; done"
start_group end-road bash -c "while sleep 0.1; do [[ -e '$dir/end-road' ]] || continue; \
  kill -KILL \$(cat '$dir/ser2net.pid') 2>/dev/null; kill \$(cat '$dir/ttyfar.pid') 2>/dev/null; \
  rm -f '$dir/end-road'; done"
for p in $rfc $rfcecho; do wait_listening $p || exit 1; done

# The Wine prefix of the benchmark, its wineserver and an X display of their own.
source "$root/scripts/env.sh"
env_started=1
kes_env_start "$build/win/linkbench-prefix" >/dev/null || exit 1

# In the background, so that a signal to this script stops everything at once.
"$root/scripts/wine-run" "$program" --ip "$ip" --ports "$relay,$far,$echo,$rfc,$rfcfar,$rfcecho" \
  --peers-dir "$dir" "$@" &
wait $!
status=$?
exit $status
