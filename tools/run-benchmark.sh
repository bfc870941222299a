#!/usr/bin/env bash
# The benchmark command (not part of the tests): installs OpenCV if missing,
# builds the kernel benchmark natively (-O2, Release) in build/bench and runs
# it, printing the tables, and the nearest curves to a 65^3 table; then times
# the 32-bit module's kernel and the 32-bit converter's work on that table
# under Wine, and set_tonecurve called from Lua (Windows lua.exe under Wine)
# against a plain mapping loop in a Lua C function and the XOR floor; then
# the same kernel in 64-bit and set_tonecurve through the successor host's
# .aux2 under wine64, against the same two.
# Arguments go to the native benchmark, e.g. --benchmark_filter=1920x1080.
qiro_deps_options=(--bench)
source "$(dirname "$0")/job-start.sh"
jobs=$(nproc)

echo "== native benchmark (Google Benchmark, medians of 7 repetitions)"
qiro_configure_native "$build/bench" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DQIRO_BENCH=ON -DBUILD_TESTING=OFF
cmake --build "$build/bench" -j"$jobs" --target tone_map_bench look_curves_bench >/dev/null
"$build/bench/bench/tone_map_bench" "$@"

echo
echo "== the nearest curves to a 65^3 table, one core (Google Benchmark)"
"$build/bench/bench/look_curves_bench"

echo
if [ "$qiro_runs_32bit" = yes ]; then
  echo "== 32-bit module's kernel under Wine"
  qiro_configure_win32
  cmake --build "$build/win32" -j"$jobs" --target tone_map_timing >/dev/null
  source "$root/tools/wine-env.sh" "$build"
  wine "$build/win32/bench/tone_map_timing.exe" | tr -d '\r'

  echo
  echo "== the nearest curves to a 65^3 table, 32-bit converter code under Wine"
  cmake --build "$build/win32" -j"$jobs" --target look_curves_timing >/dev/null
  wine "$build/win32/bench/look_curves_timing.exe" | tr -d '\r'

  echo
  echo "== set_tonecurve through Lua, 32-bit under Wine"
  cmake --build "$build/win32" -j"$jobs" --target qiro_tonecurve lua_call_bench >/dev/null
  # lua.exe and Lua's loader take ANSI paths, which may lack the tree's
  # folder names: relative ones, from the build.
  (cd "$build/win32" && wine "$build/lua-win32/bin/lua.exe" ../../bench/lua_call_bench.lua ./module ./bench) | tr -d '\r'
  wineserver -w
else
  echo "this machine cannot run 32-bit programs: the 32-bit benchmarks not run"
fi

echo
echo "== 64-bit module's kernel and set_tonecurve through the .aux2, under wine64"
qiro_configure_win64
cmake --build "$build/win64" -j"$jobs" --target tone_map_timing aux2_call_timing >/dev/null
# In the 64-bit prefix (the 32-bit one cannot run 64-bit programs).
source "$root/tools/wine-env.sh" "$build" 64
"$QIRO_WINE" "$build/win64/bench/tone_map_timing.exe" | tr -d '\r'
"$QIRO_WINE" "$build/win64/bench/aux2_call_timing.exe" "Z:$build/win64/module2/qiro_tonecurve.aux2" | tr -d '\r'
wineserver -w
