# Sourced: qiro_check_runtime_map MAP, the one check of a module's linker map
# (written beside the module) for the .auf and the .aux2 alike. Stops when the
# link took any part of the C++ exception runtime (the unwinder and emulated
# TLS of libgcc_eh, libstdc++'s eh_* objects, its throwing new and failure
# functions, the verbose terminate handler) or of winpthread: with them, each
# unload of the module leaves something behind (an event and a thread handle
# in the 32-bit module, an allocation of about 73 KiB in the 64-bit one), and
# the module throws nothing. docs/module-runtime.md says what brings them in.
qiro_runtime_members='libgcc_eh\.a\(|\((eh_[a-z_]+|functexcept|new_op|new_opv|vterminate|unwind-[a-z0-9]+|libwinpthread[^)]*)\.o\)'
qiro_check_runtime_map() {
  local map=$1 found
  [ -f "$map" ] || fail "no linker map $map beside the module"
  found=$(grep -oE "$qiro_runtime_members" "$map" | sort -u | xargs) || true
  [ -z "$found" ] || fail "the C++ exception runtime or winpthread is linked in: $found (see $map)"
}
