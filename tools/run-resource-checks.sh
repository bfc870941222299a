#!/usr/bin/env bash
# The full resource run under Wine: 1,000 load/save cycles through the real
# dialogs, 10,000 drag messages and 100 init/exit pairs (and as many
# load-to-unload sessions), each checked to leave the handle, GDI and USER
# counts where its first cycle left them. Takes about 10 minutes; the test
# command runs the same program with small counts.
#   bash tools/run-resource-checks.sh [DIALOG_CYCLES DRAG_MESSAGES INIT_EXIT_PAIRS]
# The log goes to build/resource-checks.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
counts=(1000 10000 100)
[ $# -eq 3 ] && counts=("$@")

bash "$root/tools/install-deps.sh"
bash "$root/tools/build-lua-windows.sh" "$build/lua-win32"
cmake -S "$root" -B "$build/win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DLUA_WIN32_DIR="$build/lua-win32" >/dev/null
cmake --build "$build/win32" -j"$(nproc)" --target resource_checks >/dev/null
source "$root/tools/wine-env.sh" "$build"
log="$build/resource-checks.log"
start=$(date +%s)
rc=0
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  wineserver -p && wineboot >/dev/null 2>&1
  wine "$0" "$1" "$2" "$3" "$4"; rc=$?
  wineserver -k; exit $rc' \
  "$build/win32/tests/wine/resource_checks.exe" "Z:$build/win32/module/qiro_tonecurve.auf" "${counts[@]}" \
  2>"$build/resource-checks.stderr" | sed -u 's/\r$//' | tee "$log" || rc=$?
echo "wall time: $(( $(date +%s) - start )) s" | tee -a "$log"
exit $rc
