# Sourced: qiro_xvfb COMMAND [ARG...] runs the command under one Xvfb display
# with one persistent wineserver in the project's Wine prefix (so each Wine
# program starts in milliseconds), and returns the command's exit code.
# shellcheck source=tools/wine-env.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh" "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb-session.sh"

qiro_xvfb() { qiro_xvfb_session "$QIRO_WINE" "$@"; }
