# Sourced: a Wine prefix of the project's own under BUILD, made once, with the
# X11 driver unmanaged (no window manager under Xvfb, so no 2 s close waits).
#   wine-env.sh BUILD      the 32-bit prefix, BUILD/wineprefix, run with `wine`
#   wine-env.sh BUILD 64   the 64-bit one, BUILD/wineprefix64, for the
#                          successor host's tests: `wine` picks the 32-bit
#                          loader whenever wine32 is installed, so 64-bit
#                          programs run through the 64-bit loader itself
#                          (a 64-bit prefix takes about 50 s to make)
# Exports QIRO_WINE, the loader to run the prefix's programs with.
_build=$(realpath -m "${1:-build}")
if [ "${2:-32}" = 64 ]; then
  export QIRO_WINE=/usr/lib/wine/wine64 WINEPREFIX="$_build/wineprefix64"
else
  export QIRO_WINE=wine WINEPREFIX="$_build/wineprefix"
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/.qiro-ready" ]; then
  rm -rf "$WINEPREFIX"
  DISPLAY= "$QIRO_WINE" wineboot -i >/dev/null 2>&1 || true
  DISPLAY= "$QIRO_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.qiro-ready"
fi
unset _build
