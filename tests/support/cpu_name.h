// The CPU's own name, CPUID's brand string, for the benchmarks' reports:
// under Wine there is no other source for it.
#ifndef QIRO_TESTS_CPU_NAME_H
#define QIRO_TESTS_CPU_NAME_H

#include <cpuid.h>

#include <cstring>
#include <string>

namespace qiro::test_support {

inline std::string cpu_name() {
  unsigned words[12] = {};
  if (__get_cpuid_max(0x80000000u, nullptr) >= 0x80000004u)
    for (unsigned i = 0; i < 3; ++i)
      __get_cpuid(0x80000002u + i, &words[4 * i], &words[4 * i + 1], &words[4 * i + 2], &words[4 * i + 3]);
  char name[sizeof words + 1] = {};
  std::memcpy(name, words, sizeof words);
  const char* p = name;
  while (*p == ' ') ++p;
  return *p ? p : "unknown CPU";
}

}  // namespace qiro::test_support

#endif
