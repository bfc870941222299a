#include "cpu_features.h"

#include <cpuid.h>

#include <atomic>
#include <cstdint>

namespace qiro {

namespace {

// XCR0 bits: SSE and AVX state (1, 2), opmask (5), upper halves of ZMM0-15
// (6) and ZMM16-31 (7). The CPU may have the instructions while the OS does
// not save these registers; then using them would corrupt other threads.
constexpr std::uint32_t XCR0_AVX512_STATE = 0xE6u;

std::uint32_t xcr0_low() {
  std::uint32_t lo, hi;
  __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0u));
  return lo;
}

enum : int { KNOWN = 1, SSE = 2, AVX512VBMI = 4 };

int detect() {
  int found = KNOWN;
  unsigned a, b, c, d;
  // False when the CPU has no CPUID at all (a 486 runs 32-bit code too).
  if (!__get_cpuid(1, &a, &b, &c, &d)) return found;
  if (d & bit_SSE) found |= SSE;
  // XGETBV itself is undefined unless the OS set CR4.OSXSAVE.
  if (!(c & bit_OSXSAVE) || __get_cpuid_max(0, nullptr) < 7) return found;
  __cpuid_count(7, 0, a, b, c, d);
  const bool instructions = (b & bit_AVX512F) && (b & bit_AVX512BW) && (c & bit_AVX512VBMI);
  if (instructions && (xcr0_low() & XCR0_AVX512_STATE) == XCR0_AVX512_STATE) found |= AVX512VBMI;
  return found;
}

// CPUID traps to the hypervisor in a virtual machine (about 6 us a call on
// the machines we measured), so the answer is found once. Constant-
// initialised: loading the module runs nothing.
std::atomic<int> features{0};

int known_features() {
  int f = features.load(std::memory_order_relaxed);
  if (f == 0) {
    f = detect();
    features.store(f, std::memory_order_relaxed);
  }
  return f;
}

}  // namespace

bool cpu_has_sse() { return (known_features() & SSE) != 0; }

bool cpu_has_avx512vbmi() { return (known_features() & AVX512VBMI) != 0; }

}  // namespace qiro
