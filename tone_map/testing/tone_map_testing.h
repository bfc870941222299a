// What only the tests and benchmarks need of the kernel: forcing and
// listing kernels. A library of its own, never linked into the module.
#ifndef QIRO_TONE_MAP_TESTING_TONE_MAP_TESTING_H
#define QIRO_TONE_MAP_TESTING_TONE_MAP_TESTING_H

#include <span>
#include <vector>

#include "tone_map/tone_map_paths.h"

namespace qiro::kernel_testing {

inline std::span<const Kernel> kernel_table() { return KERNELS; }

// choose_kernel on this CPU for a frame-sized buffer.
const Kernel& dispatched_kernel();

bool kernel_runs_here(const Kernel& kernel);

// The kernels this CPU and OS can run, in table order.
std::vector<const Kernel*> runnable_kernels();

// map_pixels forced onto one kernel whatever the count, identity curves
// left out at every count. Overlapping curves, and a kernel the CPU cannot
// run, still get the reference.
void map_pixels_with(const Kernel& kernel, std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves);

}  // namespace qiro::kernel_testing

#endif
