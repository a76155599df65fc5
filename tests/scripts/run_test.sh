#!/bin/bash
# scripts/run.sh on a machine without a usable display: it says how to go on (a desktop session,
# X forwarding or a remote desktop, xvfb-run) and ends with an error before it installs or
# builds anything. Stand-ins for the package query, cmake and wine note any call.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in dpkg-query apt-get cmake wine; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\nprintf "install ok installed"\n' "$tool" "$work" >"$work/bin/$tool"
  chmod 755 "$work/bin/$tool"
done
failures=0

# case name, then the env arguments that set the display
check() {
  local name=$1
  shift
  rm -rf "$work/calls" "$work/build"
  env "$@" PATH="$work/bin:$PATH" KES_BUILD="$work/build" bash "$root/scripts/run.sh" Tolvane \
    >"$work/out" 2>&1
  local rc=$?
  local problems=()
  [[ $rc != 0 ]] || problems+=("it ended with success")
  grep -qF "xvfb-run -a bash scripts/run.sh Tolvane" "$work/out" || problems+=("no xvfb-run line")
  grep -qF "ssh -X" "$work/out" || problems+=("no word of a remote session")
  [[ -e "$work/calls" ]] && problems+=("it went on: $(tr '\n' ';' <"$work/calls")")
  [[ -e "$work/build" ]] && problems+=("it made the build tree")
  if [[ ${#problems[@]} -gt 0 ]]; then
    echo "FAIL ($name): ${problems[*]}"
    sed 's/^/  | /' "$work/out"
    failures=$((failures + 1))
  else
    echo "$name: checked"
  fi
}

check "DISPLAY not set" -u DISPLAY
# A display number no X server holds here.
n=4242
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
if command -v xdpyinfo >/dev/null; then
  check "a display that does not answer" DISPLAY=":$n"
else
  echo "a display that does not answer: not checked (no xdpyinfo here)"
fi
exit $((failures > 0))
