#include "tone_map/testing/tone_map_testing.h"

#include <cstdio>
#include <cstdlib>

namespace qiro::kernel_testing {

const Kernel& dispatched_kernel() { return choose_kernel(cpu_feature_bits(), UINT32_MAX); }

bool kernel_runs_here(const Kernel& kernel) { return runs_with(kernel, cpu_feature_bits()); }

std::string missing_features(const Kernel& kernel) {
  constexpr struct {
    int bit;
    const char* name;
  } NAMES[] = {{FEATURE_SSE, "sse"}, {FEATURE_AVX2, "avx2"}, {FEATURE_AVX512VBMI, "avx512vbmi"}};
  std::string missing;
  const int lacking = kernel.needs & ~cpu_feature_bits();
  for (const auto& f : NAMES)
    if (lacking & f.bit) missing += (missing.empty() ? "" : ", ") + std::string(f.name);
  return missing;
}

std::vector<const Kernel*> runnable_kernels() {
  std::vector<const Kernel*> kernels;
  for (const Kernel& k : KERNELS)
    if (kernel_runs_here(k)) kernels.push_back(&k);
  return kernels;
}

Forced map_pixels_with(const Kernel& kernel, std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves,
                       int features) {
  if (!runs_with(kernel, features & cpu_feature_bits())) return Forced::cpu_lacks_kernel;
  if (curves_overlap_pixels(pixels, count, curves)) {
    map_pixels_reference(pixels, count, curves);
    return Forced::mapped;
  }
  const unsigned planes = planes_to_map(curves);
  if (planes != 0) kernel.map(pixels, count, curves, planes);
  return Forced::mapped;
}

void map_pixels_with_or_abort(const Kernel& kernel, std::uint8_t* pixels, std::uint32_t count,
                              const PixelCurves& curves) {
  if (map_pixels_with(kernel, pixels, count, curves) == Forced::mapped) return;
  std::fprintf(stderr, "the %s kernel cannot run on this CPU (it lacks %s)\n", kernel.name,
               missing_features(kernel).c_str());
  std::abort();
}

}  // namespace qiro::kernel_testing
