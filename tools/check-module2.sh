#!/usr/bin/env bash
# Checks the shape of qiro_tonecurve.aux2, the successor host's module: a
# 64-bit PE DLL that exports exactly the functions the host's SDK names and
# the module uses, each under its plain name, and that imports system DLLs
# only (its C and C++ runtimes are linked in), with no part of the C++
# exception runtime or winpthread in its linker map.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/pe-imports.sh"
source "$(dirname "$0")/module-map.sh"
aux2=$1
# The exports, one a line, in any order.
expected_exports=(
  GetCommonPluginTable
  InitializeConfig
  InitializeLogger
  RegisterPlugin
  RequiredVersion
  UninitializePlugin
)
expected=$(printf '%s\n' "${expected_exports[@]}" | sort | xargs)
file "$aux2" | grep -q 'PE32+ executable (DLL).*x86-64' || fail "not a PE32+ x86-64 DLL"
dump=$(x86_64-w64-mingw32-objdump -p "$aux2")
exports=$(echo "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^\s*\[ *[0-9]*\] //p' | sort | xargs)
[ "$exports" = "$expected" ] || fail "exports '$exports', not exactly '$expected'"
# shell32 holds the wide command-line split that the files library brings along.
foreign=$(qiro_foreign_imports "$aux2" shell32.dll)
[ -z "$foreign" ] || fail "imports $(echo $foreign) at load time"
qiro_check_runtime_map "${aux2%.aux2}.map"
echo "check-module2: $aux2 is a PE32+ DLL exporting $expected, system imports only, no exception runtime"
