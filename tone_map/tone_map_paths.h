// The table of pixel kernels and the rule that picks one. map_pixels picks
// by this rule on every call, from the CPU's answers found on its first
// call; the tests and benchmarks use the rest to force and list kernels.
#ifndef QIRO_TONE_MAP_TONE_MAP_PATHS_H
#define QIRO_TONE_MAP_TONE_MAP_PATHS_H

#include <cstdint>
#include <span>
#include <vector>

#include "tone_map/cpu_features.h"
#include "tone_map/tone_map.h"

namespace qiro {

// One way of mapping a buffer that no curve overlaps; every one gives the
// reference's bytes, for any count and any pixel address.
struct Kernel {
  const char* name;
  void (*map)(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves);
  // Fewer pixels go as fast or faster through an earlier kernel of the table.
  std::uint32_t min_count;
  // FEATURE_* bits the CPU and OS must offer, 0 for any x86 CPU.
  int needs;
};

// Every kernel, slowest on large buffers first. The first is the plain loop
// (min_count 0, needs nothing), so every count has a kernel.
std::span<const Kernel> kernel_table();

// The kernel for `count` pixels on a CPU with these feature bits: the last
// one in the table that the CPU runs and whose min_count the count reaches.
const Kernel& choose_kernel(int features, std::uint32_t count);

// choose_kernel on this CPU for a frame-sized buffer.
const Kernel& dispatched_kernel();

bool kernel_runs_here(const Kernel& kernel);

// The kernels this CPU and OS can run, in table order.
std::vector<const Kernel*> runnable_kernels();

// map_pixels forced onto one kernel whatever the count. Overlapping curves,
// and a kernel the CPU cannot run, still get the reference.
void map_pixels_with(const Kernel& kernel, std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves);

}  // namespace qiro

#endif
