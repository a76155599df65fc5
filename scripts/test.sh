#!/bin/bash
# Builds everything and runs every test: the Windows build under Wine, the platform-free
# code natively under AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets,
# and the platform-free code's tests again under ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KES_BUILD:-$root/build}
jobs=${KES_JOBS:-$(nproc)}
# KES_CTEST_ARGS: extra ctest arguments, shell-quoted (e.g. -R 'snmp|record').

bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh" native
# After the build: the check reads the include paths and link lines of the configured trees.
echo "== Folder layering"
trees=()
for tree in win native tsan; do
  if [[ -d "$build/$tree/.cmake/api/v1/reply" ]]; then trees+=(--build "$build/$tree"); fi
done
python3 "$root/scripts/check_layers.py" --require-build "${trees[@]}"

source "$root/scripts/env.sh"
trap kes_env_stop EXIT
kes_env_start "$build/win/wineprefix"

status=0
echo "== Windows build, under Wine"
eval "ctest --test-dir \"\$build/win\" -j \"\$jobs\" --output-on-failure ${KES_CTEST_ARGS:-}" || status=1
echo "== Native build, under the sanitizers"
eval "ctest --test-dir \"\$build/native\" -j \"\$jobs\" --output-on-failure ${KES_CTEST_ARGS:-}" || status=1
echo "== Native build, under ThreadSanitizer"
eval "ctest --test-dir \"\$build/tsan\" -j \"\$jobs\" --output-on-failure ${KES_CTEST_ARGS:-}" || status=1
exit $status
