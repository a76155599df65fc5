# Shared by the scripts that start and stop the agents of the tests (sourced, not run): stopping
# a process by its pid file, and starting net-snmp's agent on one loopback address.

# running <pid>: whether the process runs; one that ended but was not reaped yet (its parent,
# often init once our script is gone, takes its time) has ended too.
running() {
  [ "$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)" != Z ] && kill -0 "$1" 2>/dev/null
}

# stop_pid <pid file> <command name>: only a process such a script started, by its pid file,
# and only when it still runs that command.
stop_pid() {
  [ -f "$1" ] || return 0
  pid=$(cat "$1")
  if [ -n "$pid" ] && grep -q "$2" "/proc/$pid/comm" 2>/dev/null; then
    kill "$pid"
    for _ in $(seq 50); do
      running "$pid" || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$1"
}

# start_snmpd <work dir> <address> <community> <script name>: runs snmpd with the work dir's
# snmpd.conf on <address>:161 (pid file snmpd.pid, log snmpd.log) and waits until it answers
# a get with the community. Fails, after printing the log, when it never does.
start_snmpd() {
  # Port 161 may be held for a moment by a test under Wine, which binds a loopback address
  # as "any address": try again for a while.
  for _ in $(seq 30); do
    if SNMP_PERSISTENT_DIR=$1/persist snmpd -Lf "$1/snmpd.log" -C -c "$1/snmpd.conf" \
      -p "$1/snmpd.pid" "udp:$2:161"; then
      for _ in $(seq 100); do
        if snmpget -v1 -c "$3" -r0 -t0.2 "$2" 1.3.6.1.2.1.1.5.0 >/dev/null 2>&1; then
          return 0
        fi
        sleep 0.1
      done
      break
    fi
    sleep 1
  done
  echo "$4: snmpd on $2 does not answer" >&2
  cat "$1/snmpd.log" >&2
  return 1
}
