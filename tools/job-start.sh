# Sourced first by the commands that build and run the project (run-tests.sh,
# main-job.sh, make-gallery.sh, run-resource-checks.sh, run-benchmark.sh):
# strict mode, $root and $build, the configure helpers, whatever the machine
# is missing installed, and whether it runs 32-bit programs ($qiro_runs_32bit,
# said in one line). A command that needs more of install-deps.sh
# names its options in qiro_deps_options before sourcing this.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=tools/configure.sh
source "$root/tools/configure.sh"
build="$qiro_build"
bash "$root/tools/install-deps.sh" ${qiro_deps_options[@]+"${qiro_deps_options[@]}"}
# shellcheck source=tools/machine-probe.sh
source "$root/tools/machine-probe.sh"
qiro_detect_32bit "$build/machine-probe"
