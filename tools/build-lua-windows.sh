#!/usr/bin/env bash
# Builds lua51.dll and lua.exe for 32-bit Windows from Debian's lua5.1 source
# package into OUT (default build/lua-win32), once; later runs reuse it.
source "$(dirname "$0")/lua-source-build.sh"
out=$(realpath -m "${1:-$build/lua-win32}")
qiro_lua_built "$out" bin/lua51.dll bin/lua.exe include/lua.h && exit 0
qiro_lua_fetch "$out" lua5.1
# Upstream's source as released (the .orig tarball), as every build here uses.
tar -xzf "$work"/lua5.1_*.orig.tar.gz -C "$work"
src=$(find "$work" -maxdepth 1 -type d -name 'lua-5.1*' | head -n 1)
# Static libgcc keeps libgcc_s_dw2-1.dll out of the imports.
make -C "$src/src" -j"$(nproc)" mingw CC="i686-w64-mingw32-gcc -static-libgcc" >>"$log" 2>&1
mkdir -p "$out/tmp-bin" "$out/include"
cp "$src/src/lua51.dll" "$src/src/lua.exe" "$out/tmp-bin/"
cp "$src/src/lua.h" "$src/src/luaconf.h" "$src/src/lualib.h" "$src/src/lauxlib.h" "$src/etc/lua.hpp" "$out/include/"
qiro_lua_check_imports "$out/tmp-bin"
mv "$out/tmp-bin" "$out/bin"
echo "built $out/bin/lua51.dll and lua.exe"
