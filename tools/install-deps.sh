#!/usr/bin/env bash
# Installs the toolchain, Wine and Lua sources this project needs on Debian 12.
# Safe to run again: every step checks first. --bench adds what the
# benchmark command needs.
set -euo pipefail

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

# `apt-get source lua5.1` and `luajit` need deb-src entries. Ours mirror the
# Debian archive's deb entries: the deb822 file that Debian 12 ships, or the
# `deb` lines of an older sources.list. Only the Debian archive's lines are
# mirrored: other repositories often publish no sources, and a deb-src entry
# without them makes `apt-get update` fail.
deb_src_822=/etc/apt/sources.list.d/qiro-deb-src.sources
deb_src_list=/etc/apt/sources.list.d/qiro-deb-src.list
have_deb_src() { [ -f "$deb_src_822" ] || [ -f "$deb_src_list" ]; }
add_deb_src() {
  local src=/etc/apt/sources.list.d/debian.sources
  if [ -f "$src" ]; then
    sed -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' "$src" | $SUDO tee "$deb_src_822" >/dev/null
  else
    grep -hE '^deb[[:space:]].*/debian(-security)?[[:space:]/]' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
      | $SUDO tee "$deb_src_list" >/dev/null
  fi
}

# On a fresh machine the system's automatic updates often hold the package
# manager's locks for its first minutes. Each step that takes them is run
# again while they are held, for up to lock_wait_limit seconds, saying once
# that it waits; any other failure stops here with the package manager's own
# message.
lock_wait_limit=600
lock_held='Could not get lock|Unable to acquire the dpkg frontend lock|Unable to lock directory|dpkg frontend lock (was|is) locked|dpkg status database is locked|status database area is locked'
with_package_locks() {
  local err waited=0 rc
  err=$(mktemp)
  while true; do
    rc=0
    "$@" 2>"$err" || rc=$?
    if [ $rc -eq 0 ] || ! grep -Eq "$lock_held" "$err" || [ $waited -ge $lock_wait_limit ]; then
      cat "$err" >&2
      rm -f "$err"
      return $rc
    fi
    [ $waited -eq 0 ] && echo "install-deps: another program holds the package manager's lock; waiting for it (up to $((lock_wait_limit / 60)) minutes)" >&2
    sleep 5
    waited=$((waited + 5))
  done
}

pkgs=(cmake make g++ pkg-config git file zip unzip
      g++-mingw-w64-i686-posix binutils-mingw-w64-i686
      g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64
      wine wine32:i386 xvfb xauth
      lua5.1 liblua5.1-0-dev libgtest-dev libgmock-dev libbenchmark-dev
      dpkg-dev gcc-multilib fonts-ipafont-gothic locales
      clang libclang-rt-14-dev python3)
# OpenCV only for tools/run-benchmark.sh, which compares the kernel with it.
[ "${1:-}" = "--bench" ] && pkgs+=(libopencv-dev)

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  with_package_locks $SUDO dpkg --add-architecture i386
  need_update=1
fi
if ! have_deb_src; then
  add_deb_src
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  with_package_locks $SUDO apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  with_package_locks $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
