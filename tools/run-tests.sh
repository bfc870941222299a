#!/usr/bin/env bash
# The test command: installs what is missing, builds the native and the
# Windows module, and runs every test (native, then Wine under Xvfb).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
jobs=$(nproc)

bash "$root/tools/install-deps.sh"
bash "$root/tools/build-lua-windows.sh" "$build/lua-win32"
bash "$root/tools/build-luajit-windows.sh" "$build/luajit-win32"

echo "== native build and tests"
cmake -S "$root" -B "$build/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build/native" -j"$jobs" >/dev/null
ctest --test-dir "$build/native" -j"$jobs" --output-on-failure

echo "== native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$build/native-asan" -DCMAKE_BUILD_TYPE=Debug -DQIRO_SANITIZE=ON >/dev/null
cmake --build "$build/native-asan" -j"$jobs" >/dev/null
ctest --test-dir "$build/native-asan" -j"$jobs" --output-on-failure

echo "== fuzz harnesses, short runs"
bash "$root/tools/run-fuzz.sh"

echo "== Windows build"
# A Japanese locale of our own, for the run with code page 932.
locales="$build/locale"
bash "$root/tools/ja-locale.sh" "$locales"
cmake -S "$root" -B "$build/win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DLUA_WIN32_DIR="$build/lua-win32" \
  -DLUAJIT_WIN32_DIR="$build/luajit-win32" -DQIRO_JA_LOCALE_DIR="$locales" >/dev/null
cmake --build "$build/win32" -j"$jobs" >/dev/null
bash "$root/tools/check-module.sh" "$build/win32/module/qiro_tonecurve.auf"

echo "== Wine tests"
source "$root/tools/wine-env.sh" "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  wineserver -p && wineboot >/dev/null 2>&1
  ctest --test-dir "$0" --output-on-failure; rc=$?
  wineserver -k; exit $rc' "$build/win32"

echo "== Release zip"
bash "$root/tools/make-release.sh"
