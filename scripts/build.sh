#!/bin/bash
# Configures and builds the Windows programs (and with "native" the platform-free code
# under the sanitizers) in build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KES_BUILD:-$root/build}

cmake -S "$root" -B "$build/win" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw32.cmake" >/dev/null
cmake --build "$build/win"
if [[ "${1:-}" == native ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build/native" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build/native"
fi
