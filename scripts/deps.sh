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
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
# The SNMP agent is started by the tests that need it, on loopback only; keep the
# distribution's own instance from holding the ports.
if command -v systemctl >/dev/null && systemctl is-active --quiet snmpd 2>/dev/null; then
  systemctl stop snmpd || true
fi
pkill -x snmpd 2>/dev/null || true
pkill -x ser2net 2>/dev/null || true
