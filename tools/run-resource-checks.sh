#!/usr/bin/env bash
# The full resource run under Wine: 1,000 load/save cycles through the real
# dialogs, 10,000 drag messages and 100 init/exit pairs (and as many
# load-to-unload sessions), each checked to leave the handle, GDI and USER
# counts where its first cycle left them. Takes about 10 minutes; the test
# command runs the same program with small counts.
#   bash tools/run-resource-checks.sh [DIALOG_CYCLES DRAG_MESSAGES INIT_EXIT_PAIRS]
# The log goes to build/resource-checks.log.
source "$(dirname "$0")/job-start.sh"
counts=(1000 10000 100)
[ $# -eq 3 ] && counts=("$@")
qiro_need_32bit "the resource run"

qiro_configure_win32
cmake --build "$build/win32" -j"$(nproc)" --target resource_checks >/dev/null
source "$root/tools/xvfb.sh"
log="$build/resource-checks.log"
start=$(date +%s)
rc=0
qiro_xvfb wine "$build/win32/tests/wine/resource_checks.exe" "Z:$build/win32/module/qiro_tonecurve.auf" "${counts[@]}" \
  2>"$build/resource-checks.stderr" | sed -u 's/\r$//' | tee "$log" || rc=$?
echo "wall time: $(( $(date +%s) - start )) s" | tee -a "$log"
exit $rc
