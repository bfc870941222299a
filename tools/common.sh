# Sourced first, through configure.sh or job-start.sh, by every script in
# tools/: strict mode, the tree's root and its one build folder, and fail,
# which names the script that stops.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
fail() {
  echo "$(basename "$0" .sh): $*" >&2
  exit 1
}
