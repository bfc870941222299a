// Shared by the fuzz harnesses: reading operations from the input bytes front
// to back (so hand-made seeds read in order), and failing loudly on a
// mismatch with the reference model.
#ifndef QIRO_FUZZ_HARNESS_SUPPORT_H
#define QIRO_FUZZ_HARNESS_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qiro_fuzz {

// Past the end every read gives zeros, so any prefix of an input is valid.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return pos_ >= size_; }

  std::uint8_t u8() { return pos_ < size_ ? data_[pos_++] : 0; }

  // Operands of | are unsequenced, hence one read per statement.
  std::uint16_t u16() {
    const unsigned lo = u8();
    return static_cast<std::uint16_t>(lo | (u8() << 8));
  }

  std::uint32_t u32() {
    std::uint32_t lo = u16();
    return lo | (static_cast<std::uint32_t>(u16()) << 16);
  }

  std::uint64_t u64() {
    std::uint64_t lo = u32();
    return lo | (static_cast<std::uint64_t>(u32()) << 32);
  }

  std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }

  double f64() {
    std::uint64_t bits = u64();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }

  // n bytes into out; missing input bytes become zeros.
  void bytes(std::uint8_t* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = u8();
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

[[noreturn]] inline void fail(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: model mismatch: %s\n", file, line, what);
  std::abort();
}

}  // namespace qiro_fuzz

// For model and checking code: its loops would flood the fuzzer with
// comparisons that say nothing about the code under test.
#define FUZZ_MODEL __attribute__((no_sanitize("coverage"), noinline))

// A plain abort gives libFuzzer a crash to minimise and keep as an artifact.
#define FUZZ_CHECK(cond, what) \
  do {                         \
    if (!(cond)) ::qiro_fuzz::fail(__FILE__, __LINE__, what); \
  } while (0)

#endif
