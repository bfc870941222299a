#!/usr/bin/env bash
# Checks the built module's PE shape: a 32-bit DLL whose exports carry their
# plain names and whose imports are system DLLs only. lua51.dll in particular
# is never imported: the module binds it on the first call from Lua, and the
# Wine tests prove that it then works with PUC Lua and LuaJIT, and that its
# filter face works where no Lua exists.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/pe-imports.sh"
source "$(dirname "$0")/module-map.sh"
auf=$1
file "$auf" | grep -q 'PE32 executable (DLL).*Intel 80386' || fail "not a PE32 x86 DLL"
dump=$(i686-w64-mingw32-objdump -p "$auf")
exports=$(echo "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p')
for e in ${QIRO_EXPORTS:-GetFilterTable luaopen_qiro_tonecurve}; do
  grep -qE "\] $e\$" <<<"$exports" || fail "no export named exactly $e"
done
foreign=$(qiro_foreign_imports "$auf")
[ -z "$foreign" ] || fail "imports $(echo $foreign) at load time"
qiro_check_runtime_map "${auf%.auf}.map"
echo "check-module: $auf is a PE32 DLL, plain exports, system imports only (no lua51.dll), no exception runtime"
