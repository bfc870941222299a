#!/usr/bin/env bash
# The test command: installs what is missing, builds the native and the
# Windows module, and runs every test (native, then Wine under Xvfb). On a
# machine that cannot run 32-bit programs the Wine tests are counted as
# skipped, and everything else still runs.
source "$(dirname "$0")/job-start.sh"
jobs=$(nproc)
passed=0 skipped=0

echo "== native build and tests"
qiro_configure_native "$build/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build/native" -j"$jobs" >/dev/null
ctest --test-dir "$build/native" -j"$jobs" --output-on-failure
passed=$((passed + $(qiro_ctest_count "$build/native")))

echo "== native test programs run alone, in shuffled order"
bash "$root/tools/run-gtest-shuffled.sh" "$build/native"

echo "== native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
qiro_configure_native "$build/native-asan" -DCMAKE_BUILD_TYPE=Debug -DQIRO_SANITIZE=ON
cmake --build "$build/native-asan" -j"$jobs" >/dev/null
ctest --test-dir "$build/native-asan" -j"$jobs" --output-on-failure
passed=$((passed + $(qiro_ctest_count "$build/native-asan")))

echo "== fuzz harnesses, short runs"
bash "$root/tools/run-fuzz.sh"

echo "== Windows build"
qiro_configure_win32
cmake --build "$build/win32" -j"$jobs" >/dev/null
bash "$root/tools/check-module.sh" "$build/win32/module/qiro_tonecurve.auf"

echo "== Wine tests"
wine_tests=$(qiro_ctest_count "$build/win32")
if [ "$qiro_runs_32bit" = yes ]; then
  source "$root/tools/xvfb.sh"
  # In parallel, but for the tests marked RUN_SERIAL (dialogs, focus, screen
  # pictures and resource counts, which other windows would disturb).
  qiro_xvfb ctest --test-dir "$build/win32" -j"$jobs" --output-on-failure
  passed=$((passed + wine_tests))
else
  echo "this machine cannot run 32-bit programs: $wine_tests Wine tests not run"
  skipped=$((skipped + wine_tests))
fi

echo "== Release zip"
bash "$root/tools/make-release.sh"

# Any failure above has stopped the run with its own report.
echo "tests: $passed passed, 0 failed, $skipped skipped"
