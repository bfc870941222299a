#include "cpu_features.h"

#include <cpuid.h>

#include <atomic>

namespace qiro {

namespace {

// XCR0 bits: SSE and AVX state (1, 2), opmask (5), upper halves of ZMM0-15
// (6) and ZMM16-31 (7). The CPU may have the instructions while the OS does
// not save these registers; then using them would corrupt other threads.
constexpr std::uint32_t XCR0_AVX_STATE = 0x06u;
constexpr std::uint32_t XCR0_AVX512_STATE = 0xE6u;

std::uint32_t xcr0_low() {
  std::uint32_t lo, hi;
  __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0u));
  return lo;
}

CpuidAnswers ask_cpu() {
  CpuidAnswers a{};
  unsigned eax, ebx, ecx, edx;
  // False when the CPU has no CPUID at all (a 486 runs 32-bit code too).
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return a;
  a.has_cpuid = true;
  a.max_leaf = __get_cpuid_max(0, nullptr);
  a.leaf1_ecx = ecx;
  a.leaf1_edx = edx;
  if (a.max_leaf >= 7) {
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    a.leaf7_ebx = ebx;
    a.leaf7_ecx = ecx;
  }
  // XGETBV itself is undefined unless the OS set CR4.OSXSAVE.
  if (a.leaf1_ecx & bit_OSXSAVE) a.xcr0 = xcr0_low();
  return a;
}

// CPUID traps to the hypervisor in a virtual machine (about 6 us a call on
// the machines we measured), so the answer is found once. Constant-
// initialised: loading the module runs nothing.
std::atomic<int> known{0};

}  // namespace

CpuFeatures decode_cpu_features(const CpuidAnswers& a) {
  CpuFeatures f{};
  if (!a.has_cpuid) return f;
  f.sse = (a.leaf1_edx & bit_SSE) != 0;
  if (!(a.leaf1_ecx & bit_OSXSAVE) || a.max_leaf < 7) return f;
  const bool avx_state = (a.xcr0 & XCR0_AVX_STATE) == XCR0_AVX_STATE;
  f.avx2 = avx_state && (a.leaf1_ecx & bit_AVX) && (a.leaf7_ebx & bit_AVX2);
  f.avx512vbmi = (a.xcr0 & XCR0_AVX512_STATE) == XCR0_AVX512_STATE && (a.leaf7_ebx & bit_AVX512F) &&
                 (a.leaf7_ebx & bit_AVX512BW) && (a.leaf7_ecx & bit_AVX512VBMI);
  return f;
}

int cpu_feature_bits() {
  int k = known.load(std::memory_order_relaxed);
  if (k == 0) {
    k = feature_bits(decode_cpu_features(ask_cpu()));
    known.store(k, std::memory_order_relaxed);
  }
  return k;
}

}  // namespace qiro
