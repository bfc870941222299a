// The one pseudo-random generator of the tests and benchmarks: xorshift32,
// the same numbers on every platform and compiler (unlike <random>'s
// distributions), so a failing case or a timed buffer repeats exactly.
#ifndef QIRO_TESTS_SUPPORT_RANDOM_H
#define QIRO_TESTS_SUPPORT_RANDOM_H

#include <cstddef>
#include <cstdint>

namespace qiro::test_support {

struct Random {
  std::uint32_t state;  // never 0
  std::uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // The high bits: xorshift's low bits are its weakest.
  std::uint8_t byte() { return static_cast<std::uint8_t>(next() >> 24); }
  void fill(std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) p[i] = byte();
  }
  // A random permutation of 0..255: mapped values stay spread however often
  // a buffer goes through it.
  void permutation(std::uint8_t (&table)[256]) {
    for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(i);
    for (int i = 255; i > 0; --i) {
      const int j = static_cast<int>(next() % static_cast<std::uint32_t>(i + 1));
      const std::uint8_t t = table[i];
      table[i] = table[j];
      table[j] = t;
    }
  }
};

}  // namespace qiro::test_support

#endif
