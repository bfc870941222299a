#!/usr/bin/env bash
# The main job: builds both modules and packs both release zips, shows the
# 64-bit module's window docked in the stand-in for the successor host with
# a curve drawn by mouse messages (a screenshot), maps a small buffer from a
# script under Wine, then runs the preview program headless under Xvfb
# through a scripted session (pick curve 3, draw an S-curve with the mouse,
# save it through the save dialog) and writes a screenshot and the picture
# before and after. All pictures go to build/demo. The 32-bit part runs
# 32-bit Windows programs: where the machine cannot, the job stops after the
# 64-bit part with status 3.
source "$(dirname "$0")/job-start.sh"
out="$build/demo"
no_32bit_status=3

qiro_configure_win32
cmake --build "$build/win32" -j"$(nproc)" >/dev/null
echo "module: $build/win32/module/qiro_tonecurve.auf"
qiro_configure_win64
cmake --build "$build/win64" -j"$(nproc)" >/dev/null
aux2="$build/win64/module2/qiro_tonecurve.aux2"
echo "64-bit module: $aux2"
bash "$root/tools/make-release.sh"
rm -rf "$out" && mkdir -p "$out"
qiro_cp932_prefix

echo "== the 64-bit module's window, docked in the stand-in host, a curve drawn with the mouse"
(
  source "$root/tools/xvfb64.sh"
  qiro_xvfb64 "${qiro_cp932[@]}" "$QIRO_WINE" "$build/win64/tests/wine64/host64.exe" "Z:$aux2" "Z:$root/host-scripts" \
    --demo "Z:$out/host2_window.png"
) | tr -d '\r' | sed 's|^\([a-z0-9 -]*: \)Z:|\1|'

if [ "$qiro_runs_32bit" != yes ]; then
  echo "main-job: everything is built and packed and the 64-bit window shown, but the rest of the demo needs a" \
    "machine that runs 32-bit Windows programs (Windows itself, or Linux with 32-bit support and Wine), and this one cannot" >&2
  exit "$no_32bit_status"
fi
source "$root/tools/xvfb.sh"

echo "== a script maps a small buffer through a blend of two curves"
# Lua opens its files through the ANSI calls, where the clone's folder name
# may not exist: relative paths from the build tree keep it out.
(cd "$build/win32" && wine "$build/lua-win32/bin/lua.exe" ../../tools/demo_map_buffer.lua module tests/support/testbuf) \
  | tr -d '\r'
wineserver -w

echo "== the preview program, driven by real mouse messages and the real save dialog"
[ ${#qiro_cp932[@]} -gt 0 ] && export "${qiro_cp932[@]:1}"
# While the save dialog is open Wine asks for the volume label of Z:, the Unix
# root, and prints on stderr that it cannot read that device. Nothing of ours
# needs the label, so that one line is dropped; every other line passes.
denied='^wine: Read access denied for device .*, FS volume label and serial are not available\.$'
{ qiro_xvfb wine "$build/win32/preview/qiro_tonecurve_preview.exe" --demo "Z:$out" 2>&1 >&3 \
    | { grep -v "$denied" >&2 || [ $? -eq 1 ]; }; } 3>&1 \
  | tr -d '\r' | sed 's|^\([a-z ]*: \)Z:|\1|; s|\\|/|g'
