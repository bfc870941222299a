#!/usr/bin/env bash
# Builds the libFuzzer harnesses with Clang into build/fuzz and runs them all
# at once, each from its seed corpus fuzz/corpus/NAME (which also holds the
# inputs of past findings, so every run replays them first).
#
#   tools/run-fuzz.sh              short runs: QIRO_FUZZ_SECONDS each (default 20)
#   tools/run-fuzz.sh --long       QIRO_FUZZ_RUNS executions each (default 10000000)
#   tools/run-fuzz.sh [--long] NAME...   only the harnesses named
#
# A finding stops its harness and fails the script; the input that caused it
# is written to build/fuzz/findings/NAME/. Inputs that reach new code are kept
# in build/fuzz/corpus/NAME, never in the repository's seeds.
source "$(dirname "$0")/job-start.sh"
fuzz="$build/fuzz"

long=0
names=()
for a in "$@"; do
  case "$a" in
    --long) long=1 ;;
    *) names+=("$a") ;;
  esac
done
if [ ${#names[@]} -eq 0 ]; then
  for d in "$root"/fuzz/corpus/*/; do names+=("$(basename "$d")"); done
fi
if [ $long -eq 1 ]; then
  limit=(-runs="${QIRO_FUZZ_RUNS:-10000000}") mode=long
else
  limit=(-max_total_time="${QIRO_FUZZ_SECONDS:-20}") mode=short
fi

# The 64-bit face's argument harness compares with LuaJIT built for this machine.
bash "$root/tools/build-luajit-native.sh" "$build/luajit-native"
qiro_configure_native "$fuzz" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQIRO_FUZZ=ON -DBUILD_TESTING=OFF -DLUAJIT_NATIVE_DIR="$build/luajit-native"
cmake --build "$fuzz" --target qiro_fuzzers -j"$(nproc)" >/dev/null

pids=()
for name in "${names[@]}"; do
  mkdir -p "$fuzz/corpus/$name" "$fuzz/findings/$name"
  "$fuzz/fuzz/$name" "${limit[@]}" -max_len=512 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$fuzz/findings/$name/" \
    "$fuzz/corpus/$name" "$root/fuzz/corpus/$name" >"$fuzz/$name.$mode.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  rc=0
  wait "${pids[$i]}" || rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$fuzz/$name.$mode.log")
  secs=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$fuzz/$name.$mode.log")
  if [ $rc -eq 0 ]; then
    echo "$name: ${runs:-?} executions in ${secs:-?} s, no findings"
  else
    failed=1
    echo "$name: FAILED (exit $rc); log $fuzz/$name.$mode.log, input in $fuzz/findings/$name/"
    grep -E 'ERROR|runtime error|mismatch|^after ' "$fuzz/$name.$mode.log" | head -n 5 || true
  fi
done
exit $failed
