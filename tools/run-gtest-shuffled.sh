#!/usr/bin/env bash
# Runs every native GoogleTest program of a build tree directly, all tests in
# one process and in shuffled order, so that no test leans on another's state
# (CTest alone runs each test in a fresh process and would hide that).
#   tools/run-gtest-shuffled.sh BUILD_DIR
set -euo pipefail
dir=$1
failed=0
for exe in "$dir"/tests/native/*_test; do
  [ -x "$exe" ] || continue
  if "$exe" --gtest_shuffle >"$exe.shuffled.log" 2>&1; then
    echo "${exe##*/}: $(sed -n 's/^\[  PASSED  \] \(.*\)\.$/\1/p' "$exe.shuffled.log") passed in shuffled order, $(grep -o 'seed of [0-9]*' "$exe.shuffled.log" | sed 's/ of / /')"
  else
    failed=1
    echo "${exe##*/}: FAILED run alone and shuffled; log $exe.shuffled.log"
    grep -E '^\[  FAILED|Failure|random seed' "$exe.shuffled.log" | head -n 10 || true
  fi
done
exit $failed
