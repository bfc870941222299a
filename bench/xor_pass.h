// The floor every benchmark figure is read against: the lightest in-place
// pass over the same buffer (read, change, write every word) at the widest
// vector width this CPU and OS run. No kernel can be faster than it.
#ifndef QIRO_BENCH_XOR_PASS_H
#define QIRO_BENCH_XOR_PASS_H

#include <cstddef>
#include <cstdint>

namespace qiro::bench {

// may_alias: the buffer is bytes, the pass reads it as wider words.
template <int Width>
inline void xor_words(std::uint8_t* p, std::size_t bytes) {
  typedef std::uint32_t Words __attribute__((vector_size(Width), aligned(1), may_alias));
  std::size_t i = 0;
  for (; i + Width <= bytes; i += Width) *reinterpret_cast<Words*>(p + i) ^= 0x5A5A5A5Au;
  for (; i < bytes; ++i) p[i] ^= 0x5A;
}

__attribute__((target("avx512f"))) inline void xor_64(std::uint8_t* p, std::size_t bytes) { xor_words<64>(p, bytes); }
__attribute__((target("avx2"))) inline void xor_32(std::uint8_t* p, std::size_t bytes) { xor_words<32>(p, bytes); }
__attribute__((target("sse2"))) inline void xor_16(std::uint8_t* p, std::size_t bytes) { xor_words<16>(p, bytes); }

// Without SSE2 (the 32-bit module's baseline): a word at a time.
inline void xor_4(std::uint8_t* p, std::size_t bytes) {
  std::size_t i = 0;
  for (; i + 4 <= bytes; i += 4) {
    std::uint32_t w;
    __builtin_memcpy(&w, p + i, 4);
    w ^= 0x5A5A5A5Au;
    __builtin_memcpy(p + i, &w, 4);
  }
  for (; i < bytes; ++i) p[i] ^= 0x5A;
}

struct XorPass {
  const char* name;
  void (*pass)(std::uint8_t*, std::size_t);
};

// GCC's checks ask XGETBV too, so the OS's saving of the registers counts.
inline XorPass widest_xor_pass() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return {"xor pass, 64 bytes", xor_64};
  if (__builtin_cpu_supports("avx2")) return {"xor pass, 32 bytes", xor_32};
  if (__builtin_cpu_supports("sse2")) return {"xor pass, 16 bytes", xor_16};
  return {"xor pass, 4 bytes", xor_4};
}

}  // namespace qiro::bench

#endif
