#!/usr/bin/env bash
# Packs build/release/qiro_tonecurve-VERSION.zip from the Windows build: the
# module, the example scripts and the readmes (the Japanese one in Shift_JIS
# with CRLF, as Windows editors expect, and in UTF-8), plus EXTRA_FILE... and
# the preview program once it is built, the host effects in script/, the
# preset curves with their formulas, the pictures the readmes show and the
# builders' pages of docs/ they link. Links to files shipped under another
# name are rewritten. Then checks what the zip holds, and that every relative
# link of a shipped readme or page names a file in it.
# Usage: tools/make-release.sh [EXTRA_FILE...]
source "$(dirname "$0")/job-start.sh"
# Each zip is written and checked under a name of its own and renamed into
# place only when whole: a failed run leaves no half-made zip and keeps the
# zips an earlier run made.
partial=""
scratch=("$build/release/stage" "$build/release/unpacked" "$build/release/stage2" "$build/release/unpacked2")
trap 'rc=$?; [ -z "$partial" ] || rm -f "$partial"; [ $rc -eq 0 ] || rm -rf "${scratch[@]}"; exit $rc' EXIT

version=$(tr -d '\r\n' <"$root/VERSION")
[[ $version =~ ^[0-9]+(\.[0-9]+)+$ ]] || fail "VERSION holds '$version', not a dotted number"

# Both trees are configured and the shipped targets rebuilt if their sources
# changed, so the zips never hold a stale module, whatever ran before.
qiro_configure_win32
qiro_configure_win64
cmake --build "$build/win32" --target qiro_tonecurve -j"$(nproc)" >/dev/null
auf="$build/win32/module/qiro_tonecurve.auf"
bash "$root/tools/check-module.sh" "$auf" >/dev/null

extras=("$@")
# The preview program travels in a folder of its own with the Lua runtime it
# needs, so that copying the top level into the host never replaces the
# host's own lua51.dll.
cmake --build "$build/win32" --target qiro_tonecurve_preview_files -j"$(nproc)" >/dev/null
preview_dir="$build/win32/preview"
preview_files=(qiro_tonecurve_preview.exe qiro_tonecurve.auf lua51.dll preview.lua)

readme_src="$root/README.ja.md"
grep -q $'\r' "$readme_src" && fail "$readme_src must have LF line ends; CRLF is added here"

stage="$build/release/stage"
zip="$build/release/qiro_tonecurve-$version.zip"
partial="$zip.partial"
rm -rf "$stage" "$partial" && mkdir -p "$stage/examples"
names=(qiro_tonecurve.auf README.md readme_ja.txt readme_ja_utf8.txt)
cp "$auf" "$stage/"
# The readmes as shipped: links to a renamed file name it as the zip does.
renames=(README.ja.md=readme_ja.txt)
readme_check="$root/tools/readme_check.py"
python3 "$readme_check" rewrite "$root/README.md" "$stage/README.md" "${renames[@]}"
ja_text="$build/release/readme_ja.md"
python3 "$readme_check" rewrite "$readme_src" "$ja_text" "${renames[@]}"
sed 's/$/\r/' "$ja_text" | iconv -f UTF-8 -t CP932 >"$stage/readme_ja.txt"
sed 's/$/\r/' "$ja_text" >"$stage/readme_ja_utf8.txt"
# The pictures the readmes show, where their links expect them.
mkdir -p "$stage/docs/images"
for f in "$root"/docs/images/*.png; do
  cp "$f" "$stage/docs/images/" && names+=("docs/images/${f##*/}")
done
# The builders' pages the readmes link, checked for links below as they are.
docs_pages=()
for f in "$root"/docs/*.md; do
  cp "$f" "$stage/docs/" && docs_pages+=("docs/${f##*/}")
done
names+=("${docs_pages[@]}")
# The host's script folder, as it lies beside the module in the host.
mkdir -p "$stage/script"
for f in "$root"/host-scripts/*.anm; do
  cp "$f" "$stage/script/" && names+=("script/${f##*/}")
done
for f in "$root"/examples/*.lua; do
  cp "$f" "$stage/examples/" && names+=("examples/${f##*/}")
done
mkdir -p "$stage/preview"
for f in "${preview_files[@]}"; do
  cp "$preview_dir/$f" "$stage/preview/" && names+=("preview/$f")
done
# The preset curves, checked against their formulas first.
python3 "$root/presets/make_presets.py" --check >/dev/null || fail "presets/ differs from presets/formulas.txt"
mkdir -p "$stage/presets"
# With the formulas and the script that makes them, as the readme describes.
for f in "$root"/presets/*.tcdata "$root"/presets/{presets.qiro_curves,formulas.txt,make_presets.py}; do
  cp "$f" "$stage/presets/" && names+=("presets/${f##*/}")
done
# The curve converter, a program of its own beside the module.
cmake --build "$build/win32" --target qiro_tonecurve_convert -j"$(nproc)" >/dev/null
mkdir -p "$stage/tools"
cp "$build/win32/convert/qiro_tonecurve_convert.exe" "$stage/tools/" && names+=(tools/qiro_tonecurve_convert.exe)
for f in "${extras[@]}"; do
  [ -f "$f" ] || fail "extra file $f does not exist"
  [ -e "$stage/${f##*/}" ] && fail "two files named ${f##*/}"
  cp "$f" "$stage/" && names+=("${f##*/}")
done
(cd "$stage" && zip -q -X "$partial" "${names[@]}")

# What a user unpacks: exactly these names, intact, readmes decodable.
unzip -tq "$partial" >/dev/null || fail "$zip does not test clean"
diff <(printf '%s\n' "${names[@]}" | sort) <(unzip -Z1 "$partial" | sort) >&2 || fail "unexpected contents in $zip"
out="$build/release/unpacked"
rm -rf "$out" && unzip -q "$partial" -d "$out"
cmp -s "$out/qiro_tonecurve.auf" "$auf" || fail "packed module differs from $auf"
cmp -s "$out/preview/qiro_tonecurve.auf" "$auf" || fail "the preview's module differs from $auf"
cmp -s "$out/script/@qiro_tonecurve.anm" "$root/host-scripts/@qiro_tonecurve.anm" \
  || fail "script/@qiro_tonecurve.anm differs from host-scripts/ (its Shift_JIS and CRLF must pass unchanged)"
cmp -s "$out/tools/qiro_tonecurve_convert.exe" "$build/win32/convert/qiro_tonecurve_convert.exe" \
  || fail "the packed converter differs from the build's"
for f in readme_ja.txt readme_ja_utf8.txt; do
  [ "$(tr -cd '\n' <"$out/$f" | wc -c)" -eq "$(grep -c $'\r$' "$out/$f")" ] || fail "$f has lines not ended by CRLF"
done
iconv -f CP932 -t UTF-8 "$out/readme_ja.txt" | tr -d '\r' | cmp -s - "$ja_text" \
  || fail "readme_ja.txt does not decode from CP932 to README.ja.md"
tr -d '\r' <"$out/readme_ja_utf8.txt" | cmp -s - "$ja_text" || fail "readme_ja_utf8.txt differs from README.ja.md"
python3 "$readme_check" links "$out" README.md readme_ja.txt readme_ja_utf8.txt "${docs_pages[@]}" \
  || fail "a shipped readme or page links a file that is not in the zip"
python3 "$out/presets/make_presets.py" --check >/dev/null || fail "the shipped presets/ differs from its formulas"
rm -rf "$out" "$stage" "$ja_text"
mv -f "$partial" "$zip" && partial=""
echo "make-release: $zip (${#names[@]} files)"

# The successor host's package, laid out as that host installs one: its
# Plugin\ and Script\ folders (one subfolder of ours in each) and the English
# language file in Language\ are extracted into the host's data folder;
# package.ini (its id) and package.txt (shown while installing) stay at the
# root. The readme is the readmes' "In the 64-bit host" sections, in UTF-8
# with CRLF, beside the module.
cmake --build "$build/win64" --target qiro_tonecurve_aux2 -j"$(nproc)" >/dev/null
aux2="$build/win64/module2/qiro_tonecurve.aux2"
bash "$root/tools/check-module2.sh" "$aux2" >/dev/null
stage2="$build/release/stage2"
zip2="$build/release/qiro_tonecurve.au2pkg.zip"
partial="$zip2.partial"
rm -rf "$stage2" "$partial" && mkdir -p "$stage2/Plugin/qiro_tonecurve" "$stage2/Script/qiro_tonecurve"
# The picture that readme shows, where its link expects it.
window_picture=docs/images/host2_window.png
names2=(Plugin/qiro_tonecurve/qiro_tonecurve.aux2 Plugin/qiro_tonecurve/readme.txt
        "Plugin/qiro_tonecurve/$window_picture")
cp "$aux2" "$stage2/Plugin/qiro_tonecurve/"
mkdir -p "$stage2/Plugin/qiro_tonecurve/${window_picture%/*}"
cp "$root/$window_picture" "$stage2/Plugin/qiro_tonecurve/$window_picture"
package_files=(package.ini package.txt Language/English.qiro_tonecurve.aul2)
mkdir -p "$stage2/Language"
for f in "${package_files[@]}"; do
  cp "$root/module2/package/$f" "$stage2/$f" && names2+=("$f")
done
section() {  # the section "## $2" of the readme $1, to the next heading of its level
  awk -v h="## $2" '$0 == h {on = 1} on && /^## / && $0 != h {exit} on' "$1"
}
{
  section "$root/README.md" "In the 64-bit host"
  echo
  section "$root/README.ja.md" "64 ビット版ホストの中で使う"
} | sed 's/$/\r/' >"$stage2/Plugin/qiro_tonecurve/readme.txt"
[ "$(grep -c '^## ' "$stage2/Plugin/qiro_tonecurve/readme.txt")" -eq 2 ] || fail "a readme lacks its 64-bit host section"
shopt -s nullglob
for f in "$root"/host-scripts/*.anm2; do
  cp "$f" "$stage2/Script/qiro_tonecurve/" && names2+=("Script/qiro_tonecurve/${f##*/}")
done
shopt -u nullglob
# Written by Python's zipfile, which marks names as UTF-8 (the effects'
# names are Japanese); Info-ZIP's zip here leaves them to the reader's code page.
python3 - "$partial" "$stage2" "${names2[@]}" <<'PY'
import os, sys, zipfile
out, root, names = sys.argv[1], sys.argv[2], sys.argv[3:]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    for name in names:
        z.write(os.path.join(root, name), name)
PY
unzip -tq "$partial" >/dev/null || fail "$zip2 does not test clean"
out2="$build/release/unpacked2"
rm -rf "$out2"
# Exactly these names, each non-ASCII one marked UTF-8, unpacked as named.
python3 - "$partial" "$out2" "${names2[@]}" <<'PY' || fail "unexpected contents or unmarked names in $zip2"
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
infos = z.infolist()
assert sorted(i.filename for i in infos) == sorted(sys.argv[3:]), [i.filename for i in infos]
assert all(i.flag_bits & 0x800 for i in infos if not i.filename.isascii()), "a name without the UTF-8 mark"
z.extractall(sys.argv[2])
PY
cmp -s "$out2/Plugin/qiro_tonecurve/qiro_tonecurve.aux2" "$aux2" || fail "packed 64-bit module differs from $aux2"
for f in "${package_files[@]}"; do
  cmp -s "$out2/$f" "$root/module2/package/$f" || fail "packed $f differs from module2/package/ (its UTF-8 and CRLF must pass unchanged)"
done
iconv -f UTF-8 -t UTF-8 "$out2/Plugin/qiro_tonecurve/readme.txt" >/dev/null || fail "the 64-bit readme is not UTF-8"
python3 "$readme_check" links "$out2/Plugin/qiro_tonecurve" readme.txt \
  || fail "the 64-bit readme links a file that is not in $zip2"
rm -rf "$out2" "$stage2"
mv -f "$partial" "$zip2" && partial=""
echo "make-release: $zip2 (${#names2[@]} files)"
