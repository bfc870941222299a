#!/usr/bin/env bash
# Makes docs/images/presets.png: the test picture of docs_pictures/test_scene.py as
# it is, then through each preset curve in turn, rendered by the preview
# program with the real module and laid out with labels by gallery_sheet.
# Usage: tools/make-gallery.sh [OUT.png]
source "$(dirname "$0")/job-start.sh"
out=${1:-$root/docs/images/presets.png}
columns=6

python3 "$root/presets/make_presets.py" --check >/dev/null
source "$root/tools/picture-job.sh"
qiro_picture_start
python3 "$root/docs_pictures/test_scene.py" "$tmp/scene.png" 208 130
# --curves: the block is read, never written.
curves=(--curves "Z:$root/presets/presets.qiro_curves")

# Curve n is the n-th preset of formulas.txt; each gets a script of its own.
mapfile -t names < <(grep -v '^#' "$root/presets/formulas.txt" | awk 'NF { print $1 }')
args=("Z:$tmp/scene.png" "original")
for n in "${!names[@]}"; do
  number=$((n + 1))
  printf 'require "qiro_tonecurve"\nlocal c = Qiro.get_tonecurve(%d)\nQiro.set_tonecurve(pixels, width, height, c, c, c)\n' \
    "$number" >"$tmp/curve$number.lua"
  args+=("Z:$tmp/curve$number.png" "$number  ${names[n]}")
done

render() {
  for n in "${!names[@]}"; do
    "${qiro_cp932[@]}" wine "$preview" "${curves[@]}" --script "Z:$tmp/curve$((n + 1)).lua" --snapshot "Z:$tmp/curve$((n + 1)).png" \
      "Z:$tmp/scene.png" | tr -d '\r'
  done
  wine "$sheet" "Z:$tmp/gallery.png" "$columns" "${args[@]}" | tr -d '\r'
}
qiro_picture_finish "$out" gallery.png names args curves columns
echo "make-gallery: $out (${#names[@]} presets)"
