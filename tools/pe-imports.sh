# Sourced: the one list of DLLs a plain Windows installation provides, the only
# ones the module and the Lua runtimes built here may import at load time.
# (The x86-64 objdump reads 32-bit and 64-bit images alike.)
qiro_system_dlls=(kernel32.dll user32.dll gdi32.dll comdlg32.dll msvcrt.dll)

# qiro_foreign_imports FILE [ALSO_ALLOWED...]: prints, lower case, each DLL that
# the PE image FILE imports at load time and that is neither in that list nor
# among ALSO_ALLOWED.
qiro_foreign_imports() {
  local image=$1 d
  shift
  local allowed=" ${qiro_system_dlls[*]} $* "
  for d in $(x86_64-w64-mingw32-objdump -p "$image" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u); do
    [[ $allowed == *" $d "* ]] || echo "$d"
  done
}
