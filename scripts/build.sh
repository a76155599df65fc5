#!/bin/bash
# Configures and builds the Windows programs (and with "native" the platform-free code
# under the sanitizers) in build/.
# KES_WIN_TARGETS / KES_NATIVE_TARGETS / KES_TSAN_TARGETS limit a build to some targets ("none"
# skips it); the ThreadSanitizer tree builds what KES_NATIVE_TARGETS names unless it has its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KES_BUILD:-$root/build}

targets() {  # value of a KES_*_TARGETS variable -> cmake --build arguments
  [[ -n "$1" ]] && printf -- '--target %s ' $1
  return 0
}

file_api() {  # build tree: asks the configure step for the code model that check_layers.py reads
  mkdir -p "$1/.cmake/api/v1/query"
  touch "$1/.cmake/api/v1/query/codemodel-v2" "$1/.cmake/api/v1/query/toolchains-v1"
}

if [[ "${KES_WIN_TARGETS:-}" != none ]]; then
  file_api "$build/win"
  cmake -S "$root" -B "$build/win" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw32.cmake" >/dev/null
  cmake --build "$build/win" $(targets "${KES_WIN_TARGETS:-}")
fi
if [[ "${1:-}" == native && "${KES_NATIVE_TARGETS:-}" != none ]]; then
  file_api "$build/native"
  CC=clang CXX=clang++ cmake -S "$root" -B "$build/native" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build/native" $(targets "${KES_NATIVE_TARGETS:-}")
fi
# The same platform-free code under ThreadSanitizer, in its own tree (no fuzzers, no benchmarks).
tsan_targets=${KES_TSAN_TARGETS:-${KES_NATIVE_TARGETS:-}}
if [[ "${1:-}" == native && "$tsan_targets" != none ]]; then
  file_api "$build/tsan"
  CC=clang CXX=clang++ cmake -S "$root" -B "$build/tsan" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKES_SANITIZER=thread >/dev/null
  if [[ -n "$tsan_targets" ]]; then
    # A named fuzzer or benchmark has no counterpart here.
    known=" $(cmake --build "$build/tsan" -- -t targets all | cut -d: -f1 | tr '\n' ' ') "
    wanted=""
    for t in $tsan_targets; do [[ "$known" == *" $t "* ]] && wanted+="$t "; done
    if [[ -n "$wanted" ]]; then cmake --build "$build/tsan" $(targets "$wanted"); fi
  else
    cmake --build "$build/tsan"
  fi
fi
