#!/bin/bash
# Installs what the build and the tests need on Debian 12, as root. Idempotent and quick
# when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build make pkg-config g++ clang libclang-rt-14-dev
  mingw-w64 g++-mingw-w64-i686-posix
  wine wine32:i386 xvfb xauth x11-utils xdotool imagemagick
  googletest libbenchmark-dev
  snmp snmpd libsnmp-dev ser2net socat iproute2 procps python3
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "deps: missing packages (${missing[*]}); run this as root to install them" >&2
  exit 1
fi
echo "deps: installing ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive

# The tests start the daemons they need (snmpd, ser2net) on loopback addresses of their own, so
# the packages' own services must not start during the install. Maintainer scripts start
# services through invoke-rc.d or deb-systemd-invoke, and both ask policy-rc.d first: for the
# install's time a policy refuses every start (101), and a policy already there comes back after.
policy=/usr/sbin/policy-rc.d
saved=$policy.kes-saved
marker="# deps.sh: no service starts while it installs"
restore_policy() {
  if grep -qxF "$marker" "$policy" 2>/dev/null; then rm -f "$policy"; fi
  if [[ -e "$saved" && ! -e "$policy" ]]; then mv "$saved" "$policy"; fi
}
restore_policy  # what an install that was killed outright left
if [[ -e "$policy" ]]; then mv "$policy" "$saved"; fi
trap restore_policy EXIT
printf '#!/bin/sh\n%s\nexit 101\n' "$marker" >"$policy"
chmod 755 "$policy"

# Should a service start all the same (one that does not ask the policy), it is stopped again
# through its service manager; a service that ran before the install keeps running.
services=()
for s in snmpd ser2net; do
  [[ " ${missing[*]} " == *" $s "* ]] && services+=("$s")
done
was_active=()
if command -v systemctl >/dev/null; then
  for s in "${services[@]}"; do
    systemctl is-active --quiet "$s" 2>/dev/null && was_active+=("$s")
  done
fi

apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

if command -v systemctl >/dev/null; then
  for s in "${services[@]}"; do
    [[ " ${was_active[*]} " == *" $s "* ]] && continue
    if systemctl is-active --quiet "$s" 2>/dev/null; then
      echo "deps: stopping the $s service that the install started"
      systemctl stop "$s" || true
    fi
  done
fi
