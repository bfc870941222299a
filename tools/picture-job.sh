# Sourced after job-start.sh by the commands that draw the readmes' pictures
# with the real module (make-gallery.sh, make-look-picture.sh):
#   qiro_picture_start TARGET...   builds the preview, gallery_sheet and TARGET...
#                                  in the Windows tree; sets preview, sheet, tmp
#   qiro_picture_finish OUT SHEET VAR...   runs the caller's render function
#                                  under Xvfb and Wine (seeing VAR... and
#                                  qiro_cp932, the prefix the preview runs
#                                  with; the sheet's labels keep the default
#                                  code page and its fonts), then puts
#                                  tmp/SHEET at OUT
qiro_picture_start() {
  qiro_need_32bit "drawing a picture with the 32-bit module"
  qiro_configure_win32
  cmake --build "$build/win32" --target qiro_tonecurve_preview_files gallery_sheet "$@" -j"$(nproc)" >/dev/null
  preview="$build/win32/preview/qiro_tonecurve_preview.exe"
  sheet="$build/win32/docs_pictures/gallery_sheet.exe"
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
}

qiro_picture_finish() {
  local out=$1 made=$2
  shift 2
  source "$root/tools/xvfb.sh"
  qiro_cp932_prefix
  qiro_xvfb bash -c "$(declare -p tmp preview sheet qiro_cp932 "$@"); $(declare -f render); set -eo pipefail; render"
  mkdir -p "$(dirname "$out")"
  cp "$tmp/$made" "$out"
}
