#!/usr/bin/env bash
# Makes docs/images/match.png: the test scene of docs_pictures/test_scene.py, the
# dusk picture of docs_pictures/dusk_scene.py as a reference of another mood, and
# the scene matched to it: curves made by the converter's --match (the
# Windows program, under Wine) and applied by the real module in the preview
# program, laid out with labels by gallery_sheet.
# Usage: tools/make-look-picture.sh [OUT.png]
source "$(dirname "$0")/job-start.sh"
out=${1:-$root/docs/images/match.png}

source "$root/tools/picture-job.sh"
qiro_picture_start qiro_tonecurve_convert
convert="$build/win32/convert/qiro_tonecurve_convert.exe"
python3 "$root/docs_pictures/test_scene.py" "$tmp/scene.png" 256 160
python3 "$root/docs_pictures/dusk_scene.py" "$tmp/dusk.png" 256 160
# Curves 1, 2 and 3 of a project block are the matched red, green and blue.
printf 'require "qiro_tonecurve"\nQiro.set_tonecurve(pixels, width, height, Qiro.get_tonecurve(1), Qiro.get_tonecurve(2), Qiro.get_tonecurve(3))\n' \
  >"$tmp/apply.lua"

render() {
  wine "$convert" --match "Z:$tmp/scene.png" "Z:$tmp/dusk.png" "Z:$tmp/matched" | tr -d '\r'
  python3 -c 'import sys
d = sys.argv[1]
block = b"".join(open(d + "/matched." + c + ".tcdata", "rb").read() for c in ("red", "green", "blue"))
open(d + "/matched.qiro_curves", "wb").write(block + bytes(range(256)) * 47)
# The largest step between neighbouring levels says how far a smooth ramp bands.
steps = [max(abs(block[k * 256 + i + 1] - block[k * 256 + i]) for i in range(255)) for k in range(3)]
print("largest step of the curves: red %d, green %d, blue %d" % tuple(steps))' "$tmp"
  "${qiro_cp932[@]}" wine "$preview" --curves "Z:$tmp/matched.qiro_curves" --script "Z:$tmp/apply.lua" --snapshot "Z:$tmp/after.png" \
    "Z:$tmp/scene.png" | tr -d '\r'
  wine "$sheet" "Z:$tmp/sheet.png" 3 "Z:$tmp/scene.png" "before" "Z:$tmp/dusk.png" "reference" \
    "Z:$tmp/after.png" "matched (--match)" | tr -d '\r'
}
qiro_picture_finish "$out" sheet.png convert
echo "make-look-picture: $out"
