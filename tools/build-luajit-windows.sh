#!/usr/bin/env bash
# Builds LuaJIT's lua51.dll and luajit.exe for Windows from Debian's luajit
# source package (Debian's patches applied) into OUT, once; later runs reuse
# it. ARCH is i686 (32-bit, the default; OUT defaults to build/luajit-win32)
# or x86_64 (64-bit; build/luajit-win64). OUT/include gets the headers a
# program embedding it compiles against.
set -euo pipefail
arch=${2:-i686}
case $arch in
  # The build runs a host tool (buildvm) of the target's word size to
  # generate the VM, hence gcc -m32 for the 32-bit one.
  i686) host_cc="gcc -m32" default_out=build/luajit-win32 ;;
  x86_64) host_cc="gcc" default_out=build/luajit-win64 ;;
  *) echo "build-luajit-windows: ARCH is i686 or x86_64, not $arch" >&2; exit 2 ;;
esac
out=$(realpath -m "${1:-$default_out}")
if [ -f "$out/bin/lua51.dll" ] && [ -f "$out/bin/luajit.exe" ] && [ -f "$out/include/lua.h" ]; then
  exit 0
fi
cross=$arch-w64-mingw32-
work="$out/src-pkg" log="$out/build.log"
rm -rf "$work" "$out/bin" "$out/include" "$out/tmp-bin" && mkdir -p "$work"
trap 'echo "build-luajit-windows: failed, see $log" >&2' ERR
(cd "$work" && apt-get source --download-only luajit) >"$log" 2>&1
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
source "$(dirname "$0")/pe-imports.sh"
for f in "$out/tmp-bin"/*; do
  also=()
  [ "${f##*/}" = luajit.exe ] && also=(lua51.dll)
  foreign=$(qiro_foreign_imports "$f" "${also[@]}")
  [ -z "$foreign" ] || { echo "$f imports $(echo $foreign)" >&2; exit 1; }
done
mv "$out/tmp-bin" "$out/bin"
echo "built $out/bin/lua51.dll and luajit.exe"
