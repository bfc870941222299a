# Sourced by every command that builds: the one way to configure each tree,
# so that whichever command ran last, a tree holds the same settings.
#   qiro_configure_win32 [DIR [CMAKE_ARG...]]   build/win32: the module, tests, preview, benchmarks
#   qiro_configure_win64 [DIR [CMAKE_ARG...]]   build/win64: the successor host's qiro_tonecurve.aux2 (and its wine64 tests)
#   qiro_configure_native DIR [CMAKE_ARG...]   a native tree (tests, sanitizers, fuzzers, benchmarks)
# shellcheck source=tools/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The Windows tree needs both Lua runtimes (made once, then reused) and a
# Japanese locale of our own for the run with code page 932. LuaJIT's build
# runs 32-bit tools of its own, so it is made only where the machine runs
# 32-bit programs ($qiro_runs_32bit, from tools/job-start.sh); the tree names
# it either way, so that its list of tests is the same on every machine.
qiro_configure_win32() {
  local dir=${1:-$build/win32}
  shift $(($# > 0 ? 1 : 0))
  bash "$root/tools/build-lua-windows.sh" "$build/lua-win32"
  if [ "$qiro_runs_32bit" = yes ]; then
    bash "$root/tools/build-luajit-windows.sh" "$build/luajit-win32"
  fi
  bash "$root/tools/ja-locale.sh" "$build/locale"
  cmake -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DLUA_WIN32_DIR="$build/lua-win32" \
    -DLUAJIT_WIN32_DIR="$build/luajit-win32" -DQIRO_JA_LOCALE_DIR="$build/locale" "$@" >/dev/null
}

# The 64-bit module needs no Lua of ours; the successor host's scripts reach
# it through the host. Its stand-in host runs them in LuaJIT for 64-bit
# Windows (made once, then reused).
qiro_configure_win64() {
  local dir=${1:-$build/win64}
  shift $(($# > 0 ? 1 : 0))
  bash "$root/tools/build-luajit-windows.sh" "$build/luajit-win64" x86_64
  cmake -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DLUAJIT_WIN64_DIR="$build/luajit-win64" "$@" >/dev/null
}

qiro_configure_native() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" "$@" >/dev/null
}

# Code page 932 for the Wine programs that draw pictures or run the preview,
# as our users' Windows runs: Japanese captions show as such, and a clone
# under a Japanese folder name has that name in the ANSI code page too, for
# the parts that take paths through the ANSI calls (Lua's own loaders, the
# .auf's dialogs). Sets qiro_cp932 to the command prefix (empty where
# ja-locale.sh could not make the locale).
qiro_cp932_prefix() {
  qiro_cp932=()
  [ -d "$build/locale/ja_JP.UTF-8" ] && qiro_cp932=(env LANG=ja_JP.UTF-8 LOCPATH="$build/locale")
  return 0
}

# How many tests a configured tree defines.
qiro_ctest_count() {
  ctest --test-dir "$1" -N | sed -n 's/^Total Tests: //p'
}
