# Sourced by the Lua runtime builds (build-lua-windows.sh,
# build-luajit-windows.sh): the steps they share.
#   qiro_lua_built OUT FILE...     true when OUT holds every FILE: nothing to do
#   qiro_lua_fetch OUT PACKAGE     a fresh OUT/src-pkg holding Debian's source
#                                  package PACKAGE; sets work and log, and any
#                                  later failure names the log
#   qiro_lua_check_imports DIR     every program in DIR imports system DLLs
#                                  only (and the programs their lua51.dll)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/pe-imports.sh"

qiro_lua_built() {
  local out=$1 f
  shift
  for f in "$@"; do [ -f "$out/$f" ] || return 1; done
}

qiro_lua_fetch() {
  local out=$1 package=$2
  work="$out/src-pkg" log="$out/build.log"
  rm -rf "$work" "$out/bin" "$out/include" "$out/tmp-bin" && mkdir -p "$work"
  trap 'echo "$(basename "$0" .sh): failed, see $log" >&2' ERR
  (cd "$work" && apt-get source --download-only "$package") >"$log" 2>&1
}

qiro_lua_check_imports() {
  local f foreign also
  for f in "$1"/*; do
    also=()
    [[ $f == *.exe ]] && also=(lua51.dll)
    foreign=$(qiro_foreign_imports "$f" "${also[@]}")
    [ -z "$foreign" ] || fail "$f imports $(echo $foreign)"
  done
}
