#!/usr/bin/env bash
# Runs the preview program's scripted session with one Lua runtime and checks
# what it leaves: a 256-byte S-shaped curve file saved through the real
# dialog, the project block with that curve as curve 3, and three pictures of
# which "after" differs from "before".
# Then every example script must render a snapshot without an error, and the
# session runs once more on the host effect file (from a script folder beside
# the module, as in the host): the effect's track bar must re-render.
# Usage: preview_demo.sh PREVIEW_EXE LUA51_DLL EXAMPLES_DIR ANM_FILE
set -euo pipefail
exe=$1 lua_dll=$2 examples=$3 anm=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
src=$(dirname "$exe")
cp "$exe" "$src/qiro_tonecurve.auf" "$src/preview.lua" "$dir/"
cp "$lua_dll" "$dir/lua51.dll"
mkdir "$dir/out"
# Output through a file, not a pipe: a GUI program that finds no desktop
# starts one that inherits its handles and keeps a pipe open for a second.
preview() {
  local rc=0
  wine "$dir/qiro_tonecurve_preview.exe" "$@" >"$dir/log" 2>&1 || rc=$?
  tr -d '\r' <"$dir/log"
  return $rc
}
preview --demo "Z:$dir/out"
python3 - "$dir/out" <<'PY'
import os, struct, sys
out = sys.argv[1]
fails = 0
def check(ok, what):
    global fails
    if not ok:
        fails += 1
        print("FAIL", what)
curve = open(os.path.join(out, "s_curve.tcdata"), "rb").read()
check(len(curve) == 256, "curve file is 256 bytes")
check(all(a <= b for a, b in zip(curve, curve[1:])), "S-curve never falls")
check(curve[0] <= 8 and curve[255] >= 247, "S-curve spans the range: %d..%d" % (curve[0], curve[255]))
check(curve[64] < 64 and curve[192] > 192 and 100 < curve[128] < 156, "S shape: %d %d %d" % (curve[64], curve[128], curve[192]))
project = open(os.path.join(out, "test_picture.qiro_curves"), "rb").read()
check(len(project) == 12800, "project block is 12,800 bytes")
check(project[2 * 256:3 * 256] == curve, "curve 3 in the project block is the saved curve")
pngs = {}
for name in ("settings.png", "before.png", "after.png"):
    data = open(os.path.join(out, name), "rb").read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", name + " is a PNG")
    w, h = struct.unpack(">II", data[16:24])
    pngs[name] = (w, h, data)
check(pngs["settings.png"][:2][0] >= 262 and pngs["settings.png"][1] >= 265, "screenshot holds the panel")
check(pngs["before.png"][:2] == pngs["after.png"][:2], "before and after have one size")
check(pngs["before.png"][2] != pngs["after.png"][2], "the curve changed the picture")
fails and print("0 passed, 1 failed")
sys.exit(1 if fails else 0)
PY
for script in "$examples"/*.lua; do
  name=$(basename "$script" .lua)
  preview --script "Z:$script" --project "Z:$dir/out/test_picture.qiro_curves" \
    --snapshot "Z:$dir/out/$name.png" || { echo "FAIL example $name"; exit 1; }
  [ -s "$dir/out/$name.png" ] || { echo "FAIL example $name wrote no picture"; exit 1; }
done
mkdir "$dir/script" "$dir/host_out"
cp "$anm" "$dir/script/"
preview --script "Z:$dir/script/${anm##*/}" --track 0=3 --check 0=1 \
  --demo "Z:$dir/host_out" >/dev/null || { echo "FAIL the session with the host effect"; exit 1; }
cmp -s "$dir/host_out/before.png" "$dir/host_out/after.png" && { echo "FAIL the effect left the picture as it was"; exit 1; }
[ "$(head -c 4 "$dir/host_out/effect.png" | tail -c 3)" = PNG ] || { echo "FAIL no picture of the effect's controls"; exit 1; }
echo "1 passed, 0 failed"
