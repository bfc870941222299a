# Sourced: qiro_xvfb64 COMMAND [ARG...], as qiro_xvfb (tools/xvfb.sh) but in
# the 64-bit prefix of tools/wine-env.sh, for the successor host's tests.
# shellcheck source=tools/wine-env.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh" "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build" 64
source "$(dirname "${BASH_SOURCE[0]}")/xvfb-session.sh"

qiro_xvfb64() { qiro_xvfb_session "$QIRO_WINE" "$@"; }
