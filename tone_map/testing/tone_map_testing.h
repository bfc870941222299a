// What only the tests and benchmarks need of the kernel: forcing and
// listing kernels. A library of its own, never linked into the module.
#ifndef QIRO_TONE_MAP_TESTING_TONE_MAP_TESTING_H
#define QIRO_TONE_MAP_TESTING_TONE_MAP_TESTING_H

#include <span>
#include <string>
#include <vector>

#include "tone_map/tone_map_paths.h"

namespace qiro::kernel_testing {

inline std::span<const Kernel> kernel_table() { return KERNELS; }

// choose_kernel on this CPU for a frame-sized buffer.
const Kernel& dispatched_kernel();

bool kernel_runs_here(const Kernel& kernel);

// The features the kernel needs that this CPU and OS lack, by name
// ("avx2, avx512vbmi"); empty where it runs here.
std::string missing_features(const Kernel& kernel);

// The kernels this CPU and OS can run, in table order.
std::vector<const Kernel*> runnable_kernels();

enum class Forced { mapped, cpu_lacks_kernel };

// map_pixels forced onto one kernel whatever the count, identity curves
// left out at every count; overlapping curves still get the reference. A
// kernel the CPU cannot run maps nothing and says so: a test that forces
// it must not pass on the reference's bytes. `features` (FEATURE_* bits)
// narrows this CPU's, so that a test can pretend to run on a lesser CPU;
// bits this CPU lacks never count.
[[nodiscard]] Forced map_pixels_with(const Kernel& kernel, std::uint8_t* pixels, std::uint32_t count,
                                     const PixelCurves& curves, int features = cpu_feature_bits());

// For the benchmarks, which force only kernels of runnable_kernels(): a
// refusal there is the caller's fault and stops the program.
void map_pixels_with_or_abort(const Kernel& kernel, std::uint8_t* pixels, std::uint32_t count,
                              const PixelCurves& curves);

}  // namespace qiro::kernel_testing

#endif
