// Curves for the format tests: one made from a formula, and where two differ.
#ifndef QIRO_TESTS_SUPPORT_CURVE_CHECKS_H
#define QIRO_TESTS_SUPPORT_CURVE_CHECKS_H

#include <cstdint>
#include <string>

#include "curve_formats/curve256.h"

namespace qiro {

inline Curve256 curve_of(int (*f)(int)) {
  Curve256 c;
  for (int i = 0; i < 256; ++i) c[i] = static_cast<std::uint8_t>(f(i));
  return c;
}

// "" when equal, else the first entry that differs.
inline std::string first_difference(const Curve256& got, const Curve256& want) {
  for (int i = 0; i < 256; ++i)
    if (got[i] != want[i])
      return "entry " + std::to_string(i) + ": got " + std::to_string(got[i]) + ", want " + std::to_string(want[i]);
  return "";
}

}  // namespace qiro

#endif
