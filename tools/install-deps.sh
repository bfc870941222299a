#!/usr/bin/env bash
# Installs the toolchain, Wine and Lua sources this project needs on Debian 12.
# Safe to run again: every step checks first. --bench adds what the
# benchmark command needs.
set -euo pipefail

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

# deb-src entry mirroring the existing deb stanza, for `apt-get source lua5.1` and `luajit`.
add_deb_src() {
  local src=/etc/apt/sources.list.d/debian.sources
  local out=/etc/apt/sources.list.d/qiro-deb-src.sources
  [ -f "$out" ] && return 0
  if [ -f "$src" ]; then
    sed -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' "$src" | $SUDO tee "$out" >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | grep -v cloud | sed 's/^deb /deb-src /' \
      | $SUDO tee /etc/apt/sources.list.d/qiro-deb-src.list >/dev/null
    $SUDO touch "$out"
  fi
}

pkgs=(cmake make g++ pkg-config git file zip unzip
      g++-mingw-w64-i686-posix binutils-mingw-w64-i686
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
  $SUDO dpkg --add-architecture i386
  need_update=1
fi
if [ ! -f /etc/apt/sources.list.d/qiro-deb-src.sources ]; then
  add_deb_src
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  $SUDO apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
