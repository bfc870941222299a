#!/usr/bin/env bash
# The benchmark command (not part of the tests): installs OpenCV if missing,
# builds the kernel benchmark natively (-O2, Release) in build/bench and runs
# it, printing the tables; then times the 32-bit module's kernel under Wine.
# Arguments go to the native benchmark, e.g. --benchmark_filter=1920x1080.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
jobs=$(nproc)

bash "$root/tools/install-deps.sh" --bench
bash "$root/tools/build-lua-windows.sh" "$build/lua-win32"

echo "== native benchmark (Google Benchmark, medians of 7 repetitions)"
cmake -S "$root" -B "$build/bench" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DQIRO_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build/bench" -j"$jobs" --target tone_map_bench >/dev/null
"$build/bench/bench/tone_map_bench" "$@"

echo
echo "== 32-bit module's kernel under Wine"
cmake -S "$root" -B "$build/win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DLUA_WIN32_DIR="$build/lua-win32" -DQIRO_BENCH=ON >/dev/null
cmake --build "$build/win32" -j"$jobs" --target tone_map_timing >/dev/null
source "$root/tools/wine-env.sh" "$build"
wine "$build/win32/bench/tone_map_timing.exe" | tr -d '\r'
wineserver -w
