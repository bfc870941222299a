# Sourced: qiro_xvfb_session LOADER COMMAND [ARG...] runs the command under
# one Xvfb display with one persistent wineserver in the exported Wine prefix
# (so each Wine program starts in milliseconds), LOADER being the Wine
# command that runs the prefix's programs, and returns the command's exit code.
qiro_xvfb_session() {
  xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    loader=$1; shift
    wineserver -p && "$loader" wineboot >/dev/null 2>&1
    "$@"; rc=$?
    wineserver -k; exit $rc' sh "$@"
}
