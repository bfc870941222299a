# Sourced first by every command of the readme (run-tests.sh, main-job.sh,
# make-release.sh, make-gallery.sh, make-look-picture.sh, run-fuzz.sh,
# run-resource-checks.sh, run-benchmark.sh):
# strict mode, $root and $build, the configure helpers, whatever the machine
# is missing installed, and whether it runs 32-bit programs ($qiro_runs_32bit,
# said in one line). A command that needs more of install-deps.sh
# names its options in qiro_deps_options before sourcing this.
# shellcheck source=tools/configure.sh
source "$(dirname "${BASH_SOURCE[0]}")/configure.sh"
bash "$root/tools/install-deps.sh" ${qiro_deps_options[@]+"${qiro_deps_options[@]}"}
# shellcheck source=tools/machine-probe.sh
source "$root/tools/machine-probe.sh"
qiro_detect_32bit "$build/machine-probe"
