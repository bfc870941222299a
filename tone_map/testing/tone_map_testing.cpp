#include "tone_map/testing/tone_map_testing.h"

namespace qiro::kernel_testing {

const Kernel& dispatched_kernel() { return choose_kernel(cpu_feature_bits(), UINT32_MAX); }

bool kernel_runs_here(const Kernel& kernel) { return runs_with(kernel, cpu_feature_bits()); }

std::vector<const Kernel*> runnable_kernels() {
  std::vector<const Kernel*> kernels;
  for (const Kernel& k : KERNELS)
    if (kernel_runs_here(k)) kernels.push_back(&k);
  return kernels;
}

void map_pixels_with(const Kernel& kernel, std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves) {
  if (!kernel_runs_here(kernel) || curves_overlap_pixels(pixels, count, curves)) {
    map_pixels_reference(pixels, count, curves);
    return;
  }
  const unsigned planes = planes_to_map(curves);
  if (planes != 0) kernel.map(pixels, count, curves, planes);
}

}  // namespace qiro::kernel_testing
