# Sourced: qiro_xvfb COMMAND [ARG...] runs the command under one Xvfb display
# with one persistent wineserver in the project's Wine prefix (so each Wine
# program starts in milliseconds), and returns the command's exit code.
# shellcheck source=tools/wine-env.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh" "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build"

qiro_xvfb() {
  xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    wineserver -p && wineboot >/dev/null 2>&1
    "$@"; rc=$?
    wineserver -k; exit $rc' sh "$@"
}
