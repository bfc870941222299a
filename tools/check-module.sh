#!/usr/bin/env bash
# Checks the built module's PE shape: a 32-bit DLL whose exports carry their
# plain names, whose imports are system DLLs only, and that delay-loads lua51.dll.
set -euo pipefail
auf=$1
fail() { echo "check-module: $*" >&2; exit 1; }
file "$auf" | grep -q 'PE32 executable (DLL).*Intel 80386' || fail "not a PE32 x86 DLL"
dump=$(i686-w64-mingw32-objdump -p "$auf")
exports=$(echo "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p')
for e in ${QIRO_EXPORTS:-GetFilterTable luaopen_qiro_tonecurve}; do
  grep -qE "\] $e\$" <<<"$exports" || fail "no export named exactly $e"
done
for d in $(echo "$dump" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u); do
  case $d in
    kernel32.dll|user32.dll|gdi32.dll|comdlg32.dll|msvcrt.dll) ;;
    *) fail "imports $d at load time" ;;
  esac
done
# Here-strings, not pipes: grep -q stops reading early, and with pipefail the
# writer's SIGPIPE would count as a failure.
grep -qE 'Entry d [0-9a-f]{8} [0-9a-f]{8} Delay Import Directory' <<<"$dump" || fail "no delay import directory"
grep -qE 'Entry d 00000000' <<<"$dump" && fail "delay import directory is empty"
grep -qx 'lua51.dll' <<<"$(python3 "$(dirname "$0")/pe_delay_imports.py" "$auf")" || fail "lua51.dll is not delay-loaded"
# The static C++ runtime's unwinder registers the module through winpthread,
# which leaves two handles behind at every unload: none of it may be linked.
map="${auf%.auf}.map"
if [ -f "$map" ] && grep -q 'libwinpthread\|unwind-dw2' "$map"; then
  fail "the C++ exception runtime is linked in (see $map)"
fi
echo "check-module: $auf is a PE32 DLL, plain exports, system imports, lua51.dll delay-loaded"
