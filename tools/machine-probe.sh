# Sourced: does this machine run 32-bit x86 programs itself? Some machines of
# ours refuse them outright; on others an emulator registered through
# binfmt_misc starts them, far too slowly for 32-bit Wine. Only the first
# answer lets the 32-bit LuaJIT build and the Wine tests run.
#   qiro_detect_32bit DIR   builds both probes in DIR, sets the answer, says it
#   qiro_32bit_answer PROBE32 PROBE64   the decision alone, on given probes
# Both set qiro_runs_32bit (yes or no) and qiro_32bit_line (one line).
#   qiro_need_32bit WHAT   stops a command whose WHAT runs 32-bit programs
#                          where the machine cannot

qiro_32bit_answer() {
  local probe32=$1 probe64=$2 brand32 brand64 why
  brand64=$("$probe64" 2>&1) || {
    echo "machine-probe: the 64-bit probe did not run: $brand64" >&2
    return 1
  }
  brand64=${brand64#cpu: }
  # Started by bash itself: on a refused ELF file it says so, where execvp
  # (timeout, env, make) would hand the file to /bin/sh as a script.
  if ! brand32=$("$probe32" 2>&1); then
    why=${brand32##*: }
    qiro_runs_32bit=no
    qiro_32bit_line="32-bit programs: this machine cannot run them (the 32-bit probe did not start: ${why:-no reason given})"
  elif [ "${brand32#cpu: }" != "$brand64" ] || [ "${brand32#cpu: }" = "$brand32" ]; then
    # Also where the probe printed no brand line at all: a shell that read the
    # ELF file as a script prints its own error and may still exit 0.
    qiro_runs_32bit=no
    qiro_32bit_line="32-bit programs: this machine runs them only through an emulator (32-bit code sees \"${brand32#cpu: }\", 64-bit code \"$brand64\")"
  else
    qiro_runs_32bit=yes
    qiro_32bit_line="32-bit programs: this machine runs them (32-bit and 64-bit code both see \"$brand64\"): every Wine test runs"
    return 0
  fi
  qiro_32bit_line+=": the 32-bit LuaJIT build and the 32-bit Wine tests are skipped"
}

qiro_need_32bit() {
  [ "$qiro_runs_32bit" = yes ] || fail "$1 needs a machine that runs 32-bit programs; $qiro_32bit_line"
}

qiro_detect_32bit() {
  local dir=$1 src
  src="$(dirname "${BASH_SOURCE[0]}")/probe/cpu_brand.c"
  mkdir -p "$dir"
  gcc -m64 -O1 -o "$dir/cpu_brand64" "$src" || { echo "machine-probe: cannot build the 64-bit probe" >&2; return 1; }
  gcc -m32 -O1 -o "$dir/cpu_brand32" "$src" || { echo "machine-probe: cannot build the 32-bit probe (gcc-multilib)" >&2; return 1; }
  qiro_32bit_answer "$dir/cpu_brand32" "$dir/cpu_brand64" || return 1
  echo "$qiro_32bit_line"
}
