#!/usr/bin/env bash
# The test command: installs what is missing, builds the native and the
# Windows modules (32-bit and 64-bit), and runs every test (native, then Wine under Xvfb).
source "$(dirname "$0")/job-start.sh"
jobs=$(nproc)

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

echo "== 64-bit Windows build"
qiro_configure_win64
cmake --build "$build/win64" -j"$jobs" >/dev/null
bash "$root/tools/check-module2.sh" "$build/win64/module2/qiro_tonecurve.aux2"

echo "== 64-bit host tests"
# The stand-in for the successor host under wine64, in a prefix of its own
# (a subshell, so that the 32-bit Wine tests keep theirs).
(
  source "$root/tools/xvfb64.sh"
  qiro_xvfb64 ctest --test-dir "$build/win64" -j"$jobs" --output-on-failure
)

echo "== Wine tests"
source "$root/tools/xvfb.sh"
# In parallel, but for the tests marked RUN_SERIAL (dialogs, focus, screen
# pictures and resource counts, which other windows would disturb).
qiro_xvfb ctest --test-dir "$build/win32" -j"$jobs" --output-on-failure

echo "== Release zip"
bash "$root/tools/make-release.sh"
