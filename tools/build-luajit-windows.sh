#!/usr/bin/env bash
# Builds LuaJIT's lua51.dll and luajit.exe for 32-bit Windows from Debian's
# luajit source package (Debian's patches applied) into OUT (default
# build/luajit-win32), once; later runs reuse it.
set -euo pipefail
out=$(realpath -m "${1:-build/luajit-win32}")
if [ -f "$out/bin/lua51.dll" ] && [ -f "$out/bin/luajit.exe" ]; then
  exit 0
fi
work="$out/src-pkg" log="$out/build.log"
rm -rf "$work" "$out/bin" "$out/tmp-bin" && mkdir -p "$work"
trap 'echo "build-luajit-windows: failed, see $log" >&2' ERR
(cd "$work" && apt-get source --download-only luajit) >"$log" 2>&1
dpkg-source -x "$work"/luajit_*.dsc "$work/luajit" >>"$log" 2>&1
# The build runs a 32-bit host tool (buildvm) to generate the x86 VM, hence
# gcc -m32; static libgcc keeps libgcc_s_dw2-1.dll out of the imports.
make -C "$work/luajit/src" -j"$(nproc)" HOST_CC="gcc -m32" CROSS=i686-w64-mingw32- \
  TARGET_SYS=Windows TARGET_LDFLAGS=-static-libgcc TARGET_SHLDFLAGS=-static-libgcc \
  >>"$log" 2>&1
mkdir -p "$out/tmp-bin"
cp "$work/luajit/src/lua51.dll" "$work/luajit/src/luajit.exe" "$out/tmp-bin/"
# Debian's patches build with -g.
i686-w64-mingw32-strip --strip-unneeded "$out/tmp-bin/lua51.dll" "$out/tmp-bin/luajit.exe"
source "$(dirname "$0")/pe-imports.sh"
for f in "$out/tmp-bin"/*; do
  also=()
  [ "${f##*/}" = luajit.exe ] && also=(lua51.dll)
  foreign=$(qiro_foreign_imports "$f" "${also[@]}")
  [ -z "$foreign" ] || { echo "$f imports $(echo $foreign)" >&2; exit 1; }
done
mv "$out/tmp-bin" "$out/bin"
echo "built $out/bin/lua51.dll and luajit.exe"
