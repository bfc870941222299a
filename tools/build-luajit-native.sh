#!/usr/bin/env bash
# Builds LuaJIT as a static library for this machine from Debian's luajit
# source package (Debian's patches applied) into OUT (default
# build/luajit-native), once; later runs reuse it. The fuzz harnesses link it
# to compare our reading of script arguments with the runtime the successor
# host runs scripts in.
source "$(dirname "$0")/lua-source-build.sh"
out=$(realpath -m "${1:-$build/luajit-native}")
qiro_lua_built "$out" lib/libluajit-5.1.a include/lua.h && exit 0
qiro_lua_fetch "$out" luajit
dpkg-source -x "$work"/luajit_*.dsc "$work/luajit" >>"$log" 2>&1
make -C "$work/luajit/src" -j"$(nproc)" libluajit.a >>"$log" 2>&1
mkdir -p "$out/tmp-lib" "$out/include"
cp "$work/luajit/src/libluajit.a" "$out/tmp-lib/libluajit-5.1.a"
(cd "$work/luajit/src" && cp lua.h luaconf.h lualib.h lauxlib.h luajit.h lua.hpp "$out/include/")
mv "$out/tmp-lib" "$out/lib"
echo "built $out/lib/libluajit-5.1.a"
