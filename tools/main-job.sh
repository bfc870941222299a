#!/usr/bin/env bash
# The main job: builds qiro_tonecurve.auf and runs a short script under Wine
# that loads it, blends two curves and maps a small pixel buffer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

bash "$root/tools/install-deps.sh"
bash "$root/tools/build-lua-windows.sh" "$build/lua-win32"
cmake -S "$root" -B "$build/win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DLUA_WIN32_DIR="$build/lua-win32" >/dev/null
cmake --build "$build/win32" -j"$(nproc)" >/dev/null
source "$root/tools/wine-env.sh" "$build"
echo "module: $build/win32/module/qiro_tonecurve.auf"
wine "$build/lua-win32/bin/lua.exe" "Z:$root/examples/demo.lua" \
  "Z:$build/win32/module" "Z:$build/win32/tests/support" | tr -d '\r'
wineserver -w
