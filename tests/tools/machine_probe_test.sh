#!/usr/bin/env bash
# The 32-bit answer of tools/machine-probe.sh on stand-in probes: a machine
# that runs 32-bit code, one whose kernel refuses it, one where an emulator
# starts it, one where a shell read the ELF file as a script, and a broken
# 64-bit probe. The probes are the function's arguments, so no setting of
# the caller's can change an answer.
#   machine_probe_test.sh tools/machine-probe.sh
set -uo pipefail
# shellcheck source=tools/machine-probe.sh
source "$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

probe() {  # NAME OUTPUT [EXIT]: a stand-in probe that prints OUTPUT
  printf '#!/bin/sh\nprintf "%%s\\n" "%s"\nexit %s\n' "$2" "${3:-0}" >"$dir/$1"
  chmod +x "$dir/$1"
}
probe real "cpu: AMD EPYC 9B45 64-Core Processor"
probe emulated "cpu: QEMU TCG CPU version 2.5+"
probe as_script "$dir/refused: 1: ELF: not found"
probe broken "" 1
# An ELF header the kernel refuses, as it refuses every 32-bit program on
# machines without 32-bit support.
{ printf '\177ELF\001\001\001'; head -c 57 /dev/zero; } >"$dir/refused" && chmod +x "$dir/refused"

expect() {  # PROBE32 PROBE64 ANSWER TEXT: the answer and a word of its line
  local qiro_runs_32bit=unset qiro_32bit_line=""
  qiro_32bit_answer "$dir/$1" "$dir/$2" 2>/dev/null
  if [ "$qiro_runs_32bit" != "$3" ] || [[ $qiro_32bit_line != *"$4"* ]]; then
    echo "FAIL $1/$2: got '$qiro_runs_32bit' and '$qiro_32bit_line', want '$3' and '$4'"
    failures=$((failures + 1))
  fi
}
expect real real yes 'both see "AMD EPYC 9B45 64-Core Processor"'
expect refused real no "cannot run them (the 32-bit probe did not start: Exec format error)"
expect emulated real no 'only through an emulator (32-bit code sees "QEMU TCG CPU version 2.5+"'
expect as_script real no "only through an emulator"
expect refused real no "32-bit LuaJIT build and the 32-bit Wine tests are skipped"

# A left-over value never survives a new answer.
export qiro_runs_32bit=no
qiro_32bit_answer "$dir/real" "$dir/real" && [ "$qiro_runs_32bit" = yes ] \
  || { echo "FAIL an exported qiro_runs_32bit=no outlived the answer"; failures=$((failures + 1)); }
# Without a working 64-bit probe there is no answer, not a guess.
if qiro_32bit_answer "$dir/real" "$dir/broken" 2>/dev/null; then
  echo "FAIL a failing 64-bit probe gave an answer"
  failures=$((failures + 1))
fi
[ $failures -eq 0 ] && echo "machine probe: every answer as expected"
exit $((failures > 0))
