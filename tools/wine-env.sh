# Sourced: a Wine prefix of the project's own under BUILD, made once, with the
# X11 driver unmanaged (no window manager under Xvfb, so no 2 s close waits).
_build=$(realpath -m "${1:-build}")
export WINEPREFIX="$_build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/.qiro-ready" ]; then
  rm -rf "$WINEPREFIX"
  DISPLAY= wineboot -i >/dev/null 2>&1 || true
  DISPLAY= wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.qiro-ready"
fi
unset _build
