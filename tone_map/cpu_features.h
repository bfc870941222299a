// What the CPU offers and the OS has enabled, for choosing a kernel at run
// time. Asked of the CPU on the first call only.
#ifndef QIRO_TONE_MAP_CPU_FEATURES_H
#define QIRO_TONE_MAP_CPU_FEATURES_H

#include <cstdint>

namespace qiro {

struct CpuFeatures {
  bool sse;         // for its prefetch instructions (the 32-bit module's baseline has none)
  bool avx2;        // with the OS saving the YMM registers
  bool avx512vbmi;  // AVX-512 F, BW and VBMI, with the OS saving the opmask and all ZMM registers
};

// The raw answers that decide CpuFeatures. xcr0 is XGETBV(0)'s low word,
// read only when leaf 1 reports OSXSAVE (0 otherwise).
struct CpuidAnswers {
  bool has_cpuid;
  std::uint32_t max_leaf;
  std::uint32_t leaf1_ecx, leaf1_edx;
  std::uint32_t leaf7_ebx, leaf7_ecx;  // subleaf 0; 0 when max_leaf < 7
  std::uint32_t xcr0;
};

// Pure, so that every combination can be tested on one machine.
CpuFeatures decode_cpu_features(const CpuidAnswers& a);

// Features as bits, the form in which each kernel states what it needs.
enum : int { FEATURES_KNOWN = 1, FEATURE_SSE = 2, FEATURE_AVX2 = 4, FEATURE_AVX512VBMI = 8 };
constexpr int feature_bits(const CpuFeatures& f) {
  return FEATURES_KNOWN | (f.sse ? FEATURE_SSE : 0) | (f.avx2 ? FEATURE_AVX2 : 0) |
         (f.avx512vbmi ? FEATURE_AVX512VBMI : 0);
}

// This CPU's feature_bits, found once and kept.
int cpu_feature_bits();

// Inline, so that a caller reading one member never packs the struct: that
// went through memory and cost a stalled load on every call.
inline CpuFeatures cpu_features() {
  const int k = cpu_feature_bits();
  return {(k & FEATURE_SSE) != 0, (k & FEATURE_AVX2) != 0, (k & FEATURE_AVX512VBMI) != 0};
}

inline bool cpu_has_sse() { return cpu_features().sse; }

}  // namespace qiro

#endif
