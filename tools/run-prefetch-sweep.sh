#!/usr/bin/env bash
# Compares AVX-512 prefetch distances through the modules' own calls (not
# part of the tests; the figures mean something only on a CPU with AVX-512
# VBMI): builds the 64-bit and the 32-bit module once per distance, in trees
# of their own, and times every build's set_tonecurve in the same
# interleaved rounds beside the committed one and the XOR floor, through the
# .aux2 under wine64 and through Lua under Wine.
#   run-prefetch-sweep.sh [BYTES...]   distances, 0 for none (default 0 2048 4096 8192 16384)
source "$(dirname "$0")/job-start.sh"
jobs=$(nproc)
distances=("$@")
[ ${#distances[@]} -gt 0 ] || distances=(0 2048 4096 8192 16384)
out="$build/prefetch-builds"
mkdir -p "$out"

# One tree per bitness, reconfigured per distance: only the AVX-512 kernel
# is built again each time.
builds() {  # BITS CONFIGURE TARGET FILE
  local bits=$1 configure=$2 target=$3 file=$4 bytes
  for bytes in "${distances[@]}"; do
    "$configure" "$build/prefetch-win$bits" -DQIRO_AVX512_PREFETCH_BYTES="$bytes"
    cmake --build "$build/prefetch-win$bits" -j"$jobs" --target "$target" >/dev/null
    cp "$build/prefetch-win$bits/$file" "$out/prefetch_$bytes.${file##*.}"
  done
}

echo "== 64-bit module, set_tonecurve through the .aux2 under wine64"
builds 64 qiro_configure_win64 qiro_tonecurve_aux2 module2/qiro_tonecurve.aux2
qiro_configure_win64
cmake --build "$build/win64" -j"$jobs" --target qiro_tonecurve_aux2 aux2_call_timing >/dev/null
(
  source "$root/tools/wine-env.sh" "$build" 64
  modules=()
  for bytes in "${distances[@]}"; do modules+=("Z:$out/prefetch_$bytes.aux2"); done
  "$QIRO_WINE" "$build/win64/bench/aux2_call_timing.exe" "Z:$build/win64/module2/qiro_tonecurve.aux2" \
    "${modules[@]}" | tr -d '\r'
  wineserver -w
)

echo
if [ "$qiro_runs_32bit" = yes ]; then
  echo "== 32-bit module, Qiro.set_tonecurve through Lua under Wine"
  builds 32 qiro_configure_win32 qiro_tonecurve module/qiro_tonecurve.auf
  qiro_configure_win32
  cmake --build "$build/win32" -j"$jobs" --target qiro_tonecurve lua_call_bench >/dev/null
  source "$root/tools/wine-env.sh" "$build"
  modules=()
  for bytes in "${distances[@]}"; do modules+=("Z:$out/prefetch_$bytes.auf"); done
  wine "$build/lua-win32/bin/lua.exe" "$root/bench/lua_call_bench.lua" "Z:$build/win32/module" \
    "Z:$build/win32/bench" "${modules[@]}" | tr -d '\r'
  wineserver -w
else
  echo "this machine cannot run 32-bit programs: the 32-bit module's distances not compared"
fi
