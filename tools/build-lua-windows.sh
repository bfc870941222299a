#!/usr/bin/env bash
# Builds lua51.dll and lua.exe for 32-bit Windows from Debian's lua5.1 source
# package into OUT (default build/lua-win32), once; later runs reuse it.
set -euo pipefail
out=$(realpath -m "${1:-build/lua-win32}")
if [ -f "$out/bin/lua51.dll" ] && [ -f "$out/bin/lua.exe" ] && [ -f "$out/include/lua.h" ]; then
  exit 0
fi
work="$out/src-pkg" log="$out/build.log"
rm -rf "$work" "$out/bin" "$out/include" && mkdir -p "$work"
trap 'echo "build-lua-windows: failed, see $log" >&2' ERR
(cd "$work" && apt-get source --download-only lua5.1) >"$log" 2>&1
# Upstream's source as released (the .orig tarball), as every build here uses.
tar -xzf "$work"/lua5.1_*.orig.tar.gz -C "$work"
src=$(find "$work" -maxdepth 1 -type d -name 'lua-5.1*' | head -n 1)
# Static libgcc keeps libgcc_s_dw2-1.dll out of the imports.
make -C "$src/src" -j"$(nproc)" mingw CC="i686-w64-mingw32-gcc -static-libgcc" >>"$log" 2>&1
mkdir -p "$out/bin" "$out/include"
cp "$src/src/lua51.dll" "$src/src/lua.exe" "$out/bin/"
cp "$src/src/lua.h" "$src/src/luaconf.h" "$src/src/lualib.h" "$src/src/lauxlib.h" "$src/etc/lua.hpp" "$out/include/"
echo "built $out/bin/lua51.dll and lua.exe"
