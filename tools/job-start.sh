# Sourced first by the commands that build and run the project (main-job.sh,
# make-gallery.sh, run-resource-checks.sh, run-benchmark.sh): strict mode,
# $root and $build, the configure helpers, and whatever the machine is
# missing installed. A command that needs more of install-deps.sh names its
# options in qiro_deps_options before sourcing this.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=tools/configure.sh
source "$root/tools/configure.sh"
build="$qiro_build"
bash "$root/tools/install-deps.sh" ${qiro_deps_options[@]+"${qiro_deps_options[@]}"}
