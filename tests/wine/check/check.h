// Named test cases with a closing "N passed, N failed" line, for every Wine
// test program (which cannot use GoogleTest: the stand-in host runs under
// Wine, with one module instance shared by all its cases, in a fixed order).
#ifndef QIRO_TESTS_WINE_CHECK_H
#define QIRO_TESTS_WINE_CHECK_H

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>

namespace standin {

void fail(const char* file, int line, const std::string& what);
// Runs one case; prints PASS or FAIL with the case's failed checks.
void run_case(const std::string& name, const std::function<void()>& fn);
// Prints the closing line; the process's exit code.
int finish();

template <typename T>
std::string show(const T& v) {
  if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", static_cast<const void*>(v));
    return buf;
  } else if constexpr (std::is_enum_v<T>) {
    return std::to_string(static_cast<long long>(v));
  } else if constexpr (std::is_convertible_v<T, std::string>) {
    return std::string(v);
  } else {
    return std::to_string(v);
  }
}

}  // namespace standin

#define CHECK(cond)                                                  \
  do {                                                               \
    if (!(cond)) ::standin::fail(__FILE__, __LINE__, "CHECK " #cond); \
  } while (0)

#define CHECK_EQ(a, b)                                                                       \
  do {                                                                                       \
    const auto& check_a = (a);                                                               \
    const auto& check_b = (b);                                                               \
    if (!(check_a == check_b))                                                               \
      ::standin::fail(__FILE__, __LINE__,                                                    \
                      "CHECK_EQ " #a " == " #b ": " + ::standin::show(check_a) + " vs " +    \
                          ::standin::show(check_b));                                         \
  } while (0)

// A check with a message of its own (an empty message passes).
#define CHECK_MSG(msg)                                        \
  do {                                                        \
    const std::string check_m = (msg);                        \
    if (!check_m.empty()) ::standin::fail(__FILE__, __LINE__, check_m); \
  } while (0)

#endif
