#!/bin/bash
# scripts/deps.sh on a machine where snmpd and ser2net are still to install, with stand-ins for
# the package tools and the service manager: no service of the install may start (the policy
# refuses it), one that starts all the same is stopped through its service manager, and no
# process or service that the install did not start is ended. A policy already there comes
# back unchanged. Runs in mount and pid namespaces of its own, so that neither /usr/sbin nor a
# process of the machine is touched; exits 77 (skipped) where they cannot be made.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)

if [[ "${1:-}" != --inside ]]; then
  if ! err=$(unshare -m -p --fork --mount-proc true 2>&1); then
    echo "SKIP: cannot make mount and pid namespaces here: $err"
    exit 77
  fi
  exec unshare -m -p --fork --mount-proc bash "$0" --inside
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL ($scenario): $*"
  failures=$((failures + 1))
}
alive() {  # pid: runs (a zombie does not)
  local stat
  stat=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $stat != Z* ]]
}

# /usr/sbin of this namespace only: the policy deps.sh writes lands here.
mkdir -p "$work/sbin" "$work/bin" "$work/daemons"
mount --bind "$work/sbin" /usr/sbin || { echo "cannot bind /usr/sbin"; exit 1; }
# Daemons are copies of sleep under the daemons' names, so that a kill by name would reach them.
for d in snmpd ser2net; do cp /bin/sleep "$work/daemons/$d"; done

# Stand-ins. STATE is the scenario's directory; MISSING the packages not installed yet;
# IGNORES_POLICY a service whose package starts it without asking the policy.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/bash
p=${!#}
[[ " $MISSING " == *" $p "* ]] && exit 1
printf 'install ok installed'
EOF
cat >"$work/bin/dpkg" <<'EOF'
#!/bin/bash
[[ "$1" == --print-foreign-architectures ]] && echo i386
exit 0
EOF
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/bash
[[ "$1" == update ]] && exit 0
# What the maintainer scripts of the daemons' packages do: ask the policy, then start.
for p in "$@"; do
  case $p in snmpd|ser2net) ;; *) continue ;; esac
  if [[ -x /usr/sbin/policy-rc.d ]]; then
    /usr/sbin/policy-rc.d "$p" start
    rc=$?
  else
    rc=0
  fi
  echo "policy $p start: $rc" >>"$STATE/log"
  if [[ $rc != 101 || "$IGNORES_POLICY" == "$p" ]]; then
    "$DAEMONS/$p" 300 </dev/null >/dev/null 2>&1 &
    echo $! >"$STATE/unit-$p.pid"
    echo "started $p" >>"$STATE/log"
  fi
done
exit 0
EOF
cat >"$work/bin/systemctl" <<'EOF'
#!/bin/bash
[[ "$1" == is-active ]] && { u=${!#}; [[ -f "$STATE/unit-$u.pid" ]]; exit; }
if [[ "$1" == stop ]]; then
  echo "stop $2" >>"$STATE/log"
  kill "$(cat "$STATE/unit-$2.pid")" 2>/dev/null
  rm -f "$STATE/unit-$2.pid"
fi
exit 0
EOF
chmod 755 "$work/bin/"*
export PATH="$work/bin:$PATH" DAEMONS="$work/daemons"

# name | policy there before ("" none) | service started without asking | service running before
scenarios=(
  "quiet install|||"
  "site policy kept|#!/bin/sh
# site policy
exit 0||"
  "a service that asks no policy||snmpd|"
  "a service that ran before||snmpd|ser2net"
)
for entry in "${scenarios[@]}"; do
  IFS='|' read -r -d '' scenario policy ignores before <<<"$entry"
  before=${before%$'\n'}
  export STATE="$work/state-${scenario// /-}" MISSING="snmpd ser2net" IGNORES_POLICY="$ignores"
  mkdir -p "$STATE"
  rm -f /usr/sbin/policy-rc.d
  if [[ -n "$policy" ]]; then
    printf '%s\n' "$policy" >/usr/sbin/policy-rc.d
    chmod 755 /usr/sbin/policy-rc.d
  fi
  # Daemons of somebody else (a test's snmpd, a developer's ser2net), not of the install.
  foreign=()
  for d in snmpd ser2net; do
    "$DAEMONS/$d" 300 </dev/null >/dev/null 2>&1 &
    foreign+=($!)
  done
  if [[ -n "$before" ]]; then
    "$DAEMONS/$before" 300 </dev/null >/dev/null 2>&1 &
    echo $! >"$STATE/unit-$before.pid"
  fi

  bash "$root/scripts/deps.sh" >"$STATE/out" 2>&1 || fail "deps.sh failed: $(cat "$STATE/out")"

  for pid in "${foreign[@]}"; do
    alive "$pid" || fail "a daemon it did not start (pid $pid) was ended"
  done
  for d in snmpd ser2net; do
    grep -qx "policy $d start: 101" "$STATE/log" 2>/dev/null || fail "the start of $d was not refused"
  done
  if [[ -n "$ignores" ]]; then
    grep -qx "stop $ignores" "$STATE/log" || fail "the $ignores service the install started still runs"
  fi
  if [[ -n "$before" ]]; then
    grep -qx "stop $before" "$STATE/log" && fail "the $before service that ran before was stopped"
    [[ -f "$STATE/unit-$before.pid" ]] && alive "$(cat "$STATE/unit-$before.pid")" ||
      fail "the $before service that ran before is gone"
  fi
  if [[ -z "$policy" ]]; then
    [[ -e /usr/sbin/policy-rc.d ]] && fail "the install's policy was left behind"
  elif [[ "$(cat /usr/sbin/policy-rc.d 2>/dev/null)" != "$policy" ]]; then
    fail "the policy that was there did not come back"
  fi
  left=$(ls /usr/sbin | grep -vx policy-rc.d)
  [[ -n "$left" ]] && fail "files left in /usr/sbin: $left"

  kill "${foreign[@]}" 2>/dev/null
  for f in "$STATE"/unit-*.pid; do [[ -f "$f" ]] && kill "$(cat "$f")" 2>/dev/null; done
  wait 2>/dev/null
  echo "$scenario: checked"
done

[[ $failures == 0 ]] && echo "deps_test: all scenarios hold"
exit $((failures > 0))
