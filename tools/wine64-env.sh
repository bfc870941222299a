# Sourced: the 64-bit counterpart of wine-env.sh for the successor host's
# tests. `wine` picks the 32-bit loader whenever wine32 is installed, so 64-bit
# programs run through the 64-bit loader itself, in a prefix of their own
# under BUILD (a 64-bit prefix takes about 50 s to make: made once, reused),
# with the X11 driver unmanaged (no window manager under Xvfb, so no 2 s close
# waits). Exports QIRO_WINE64, the loader to run programs with.
_build=$(realpath -m "${1:-build}")
export QIRO_WINE64=/usr/lib/wine/wine64
export WINEPREFIX="$_build/wineprefix64" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/.qiro-ready" ]; then
  rm -rf "$WINEPREFIX"
  DISPLAY= "$QIRO_WINE64" wineboot -i >/dev/null 2>&1 || true
  DISPLAY= "$QIRO_WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.qiro-ready"
fi
unset _build
