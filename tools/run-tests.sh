#!/usr/bin/env bash
# The test command: installs what is missing, builds the native and the
# Windows module, and runs every test (native, then Wine under Xvfb).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/configure.sh"
build="$qiro_build"
jobs=$(nproc)

bash "$root/tools/install-deps.sh"

echo "== native build and tests"
qiro_configure_native "$build/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build/native" -j"$jobs" >/dev/null
ctest --test-dir "$build/native" -j"$jobs" --output-on-failure

echo "== native test programs run alone, in shuffled order"
bash "$root/tools/run-gtest-shuffled.sh" "$build/native"

echo "== native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
qiro_configure_native "$build/native-asan" -DCMAKE_BUILD_TYPE=Debug -DQIRO_SANITIZE=ON
cmake --build "$build/native-asan" -j"$jobs" >/dev/null
ctest --test-dir "$build/native-asan" -j"$jobs" --output-on-failure

echo "== fuzz harnesses, short runs"
bash "$root/tools/run-fuzz.sh"

echo "== Windows build"
qiro_configure_win32
cmake --build "$build/win32" -j"$jobs" >/dev/null
bash "$root/tools/check-module.sh" "$build/win32/module/qiro_tonecurve.auf"

echo "== Wine tests"
source "$root/tools/xvfb.sh"
# In parallel, but for the tests marked RUN_SERIAL (dialogs, focus, screen
# pictures and resource counts, which other windows would disturb).
qiro_xvfb ctest --test-dir "$build/win32" -j"$jobs" --output-on-failure

echo "== Release zip"
bash "$root/tools/make-release.sh"
