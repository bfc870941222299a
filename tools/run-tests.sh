#!/usr/bin/env bash
# The test command: installs what is missing, builds the native tree and the
# 32-bit and 64-bit Windows modules, and runs every test (native, then the
# 64-bit host's stand-in under wine64, then 32-bit Wine, each under Xvfb). On a
# machine that cannot run 32-bit programs the 32-bit Wine tests are counted as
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

echo "== host2's native tests under ThreadSanitizer"
# Only host2's program: the 64-bit face is the one whose tests run threads.
qiro_configure_native "$build/native-tsan" -DCMAKE_BUILD_TYPE=Debug -DQIRO_SANITIZE=thread
cmake --build "$build/native-tsan" -j"$jobs" --target host2_test >/dev/null
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir "$build/native-tsan" -L '^host2_test$' -j"$jobs" --output-on-failure
passed=$((passed + $(ctest --test-dir "$build/native-tsan" -N -L '^host2_test$' | sed -n 's/^Total Tests: //p')))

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
passed=$((passed + $(qiro_ctest_count "$build/win64")))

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
