// The entry points of the C++ runtime that the module's code reaches through
// new and the standard containers, defined here so that the static
// libstdc++'s own, which throw, are never linked in. A throw would bring the
// unwinder, the exception globals and through them winpthread, and the
// emergency pool that libstdc++ allocates at load for exceptions thrown out
// of memory and never frees (about 73 KiB lost at every FreeLibrary).
// The module throws and catches nothing, so a failure ends the process, as
// these functions do in a libstdc++ built without exceptions. The set is
// the one libstdc++'s functexcept.o defines, so that object is never
// needed; were it linked for a function it gains, the link would stop on
// the doubles.
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

[[noreturn]] void give_up(const char* what) {
  std::fprintf(stderr, "qiro_tonecurve: %s\n", what);
  std::abort();
}

void* allocate(std::size_t size) {
  // malloc(0) may answer null; new must not.
  void* p = std::malloc(size ? size : 1);
  if (!p) give_up("out of memory");
  return p;
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace std {

void __throw_bad_exception() { give_up("bad exception"); }
void __throw_bad_alloc() { give_up("out of memory"); }
void __throw_bad_array_new_length() { give_up("array size out of range"); }
void __throw_bad_cast() { give_up("bad cast"); }
void __throw_bad_typeid() { give_up("bad typeid"); }
void __throw_logic_error(const char* what) { give_up(what); }
void __throw_domain_error(const char* what) { give_up(what); }
void __throw_invalid_argument(const char* what) { give_up(what); }
void __throw_length_error(const char* what) { give_up(what); }
void __throw_out_of_range(const char* what) { give_up(what); }
void __throw_out_of_range_fmt(const char* what, ...) { give_up(what); }
void __throw_runtime_error(const char* what) { give_up(what); }
void __throw_range_error(const char* what) { give_up(what); }
void __throw_overflow_error(const char* what) { give_up(what); }
void __throw_underflow_error(const char* what) { give_up(what); }

}  // namespace std
