// Kept out of tone_map.cpp: the module never lists or forces a kernel, and a
// vector would link the C++ runtime's exception machinery into it, whose
// unwinder leaves two handles behind at every unload.
#include "tone_map/tone_map_paths.h"

namespace qiro {

void map_pixels_with(const Kernel& kernel, std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves) {
  if (!kernel_runs_here(kernel) || curves_overlap_pixels(pixels, count, curves))
    map_pixels_reference(pixels, count, curves);
  else
    kernel.map(pixels, count, curves);
}

std::vector<const Kernel*> runnable_kernels() {
  std::vector<const Kernel*> kernels;
  for (const Kernel& k : kernel_table())
    if (kernel_runs_here(k)) kernels.push_back(&k);
  return kernels;
}

}  // namespace qiro
