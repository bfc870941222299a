#!/usr/bin/env bash
# Builds LuaJIT's lua51.dll and luajit.exe for Windows from Debian's luajit
# source package (Debian's patches applied) into OUT, once; later runs reuse
# it. ARCH is i686 (32-bit, the default; OUT defaults to build/luajit-win32)
# or x86_64 (64-bit; build/luajit-win64). OUT/include gets the headers a
# program embedding it compiles against.
source "$(dirname "$0")/lua-source-build.sh"
arch=${2:-i686}
case $arch in
  # The build runs a host tool (buildvm) of the target's word size to
  # generate the VM, hence gcc -m32 for the 32-bit one.
  i686) host_cc="gcc -m32" default_out=$build/luajit-win32 ;;
  x86_64) host_cc="gcc" default_out=$build/luajit-win64 ;;
  *) fail "ARCH is i686 or x86_64, not $arch" ;;
esac
out=$(realpath -m "${1:-$default_out}")
qiro_lua_built "$out" bin/lua51.dll bin/luajit.exe include/lua.h && exit 0
cross=$arch-w64-mingw32-
qiro_lua_fetch "$out" luajit
dpkg-source -x "$work"/luajit_*.dsc "$work/luajit" >>"$log" 2>&1
# Static libgcc keeps libgcc_s_*.dll out of the imports.
make -C "$work/luajit/src" -j"$(nproc)" HOST_CC="$host_cc" CROSS="$cross" \
  TARGET_SYS=Windows TARGET_LDFLAGS=-static-libgcc TARGET_SHLDFLAGS=-static-libgcc \
  >>"$log" 2>&1
mkdir -p "$out/tmp-bin" "$out/include"
cp "$work/luajit/src/lua51.dll" "$work/luajit/src/luajit.exe" "$out/tmp-bin/"
(cd "$work/luajit/src" && cp lua.h luaconf.h lualib.h lauxlib.h luajit.h lua.hpp "$out/include/")
# Debian's patches build with -g.
"${cross}strip" --strip-unneeded "$out/tmp-bin/lua51.dll" "$out/tmp-bin/luajit.exe"
qiro_lua_check_imports "$out/tmp-bin"
mv "$out/tmp-bin" "$out/bin"
echo "built $out/bin/lua51.dll and luajit.exe"
