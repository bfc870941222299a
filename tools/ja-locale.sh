#!/usr/bin/env bash
# Makes a Japanese UTF-8 locale of our own under DIR, once. Wine takes the
# ANSI code page from the Unix locale, and only if that locale exists: with
# LANG=ja_JP.UTF-8 LOCPATH=DIR it runs with code page 932.
set -euo pipefail
dir=$1
if [ ! -d "$dir/ja_JP.UTF-8" ]; then
  mkdir -p "$dir"
  localedef -i ja_JP -f UTF-8 "$dir/ja_JP.UTF-8" >/dev/null 2>&1 || rm -rf "$dir/ja_JP.UTF-8"
fi
