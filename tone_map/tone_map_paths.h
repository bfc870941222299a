// The table of pixel kernels and the rule that picks one. map_pixels picks
// by this rule on every call, from the CPU's answers found on its first
// call and kept: one CPU, count and set of planes always get the same
// kernel. The tests and benchmarks (tone_map/testing/) force and list kernels
// from the same table.
#ifndef QIRO_TONE_MAP_TONE_MAP_PATHS_H
#define QIRO_TONE_MAP_TONE_MAP_PATHS_H

#include <cstdint>

#include "tone_map/cpu_features.h"
#include "tone_map/tone_map_kernels.h"

namespace qiro {

constexpr std::uint32_t NO_PLANE_SKIP = UINT32_MAX;
constexpr std::uint32_t plane_set_bit(unsigned planes) { return 1u << planes; }
constexpr std::uint32_t EVERY_PLANE_SET = 0xFFFFu;

// One way of mapping a buffer that no curve overlaps; every one gives the
// reference's bytes, for any count and any pixel address.
struct Kernel {
  const char* name;
  void (*map)(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves, unsigned planes);
  // Fewer pixels go as fast or faster through an earlier kernel of the table.
  std::uint32_t min_count;
  // From this count on, map_pixels looks for identity curves and hands the
  // kernel only the other planes; below it the search costs more than the
  // kernel saves. NO_PLANE_SKIP: the kernel maps every plane.
  std::uint32_t skip_min_count;
  // FEATURE_* bits the CPU and OS must offer, 0 for any x86 CPU.
  int needs;
  // Bit p set where the kernel is worth it for the planes p (as
  // planes_to_map gives them); for other sets the kernel before it serves
  // the call.
  std::uint32_t plane_sets = EVERY_PLANE_SET;
};

// Every kernel, slowest on large buffers first. Each min_count is where the
// kernel starts to beat the entries before it (benchmarked from 1 to 1024
// pixels): the vector kernels first load or broadcast their curves, the
// portable one fills 4 KB of tables. Each skip_min_count is where finding
// the identity curves (up to 1 KB compared, 25-60 ns) starts to cost less
// than the lookups it saves with alpha the identity: measured 32-bit under
// Wine for the AVX2 kernel (break-even between 256 and 384 pixels) and at
// once for the two that start from 1024 and 2048. The VBMI kernel could not
// be measured here; at about a tenth of the AVX2 kernel's time per pixel,
// its break-even lies about ten times further (README.md).
inline constexpr Kernel KERNELS[] = {
    {"scalar", map_pixels_scalar, 0, NO_PLANE_SKIP, 0},
    {"portable", map_pixels_portable, 1024, 1024, 0},
    {"avx2", map_pixels_avx2, AVX2_MIN_COUNT, 384, FEATURE_AVX2},
    // Its share of word-table pixels balances the vector work of four
    // planes, or of three with alpha kept (its tables then skip alpha);
    // with fewer planes the vectors have too little work to hide the
    // tables'. Both builds take it for frames, as measured 32-bit on an
    // AMD Zen 3 guest; no CPU with AVX2 and without AVX-512 has been at
    // hand since to weigh it in each build (docs/performance.md).
    {"avx2_hybrid", map_pixels_avx2_hybrid, 2048, 2048, FEATURE_AVX2,
     plane_set_bit(ALL_PLANES) | plane_set_bit(ALPHA_KEPT)},
    {"avx512vbmi", map_pixels_avx512vbmi, 16, 4096, FEATURE_AVX512VBMI},
};
constexpr unsigned KERNEL_COUNT = sizeof KERNELS / sizeof KERNELS[0];

namespace kernel_rules {

constexpr bool same_name(const char* a, const char* b) {
  for (; *a && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

constexpr bool names_unique() {
  for (unsigned i = 0; i < KERNEL_COUNT; ++i)
    for (unsigned j = i + 1; j < KERNEL_COUNT; ++j)
      if (same_name(KERNELS[i].name, KERNELS[j].name)) return false;
  return true;
}

}  // namespace kernel_rules

static_assert(KERNEL_COUNT <= 32, "one bit per kernel in a mask");
static_assert(KERNELS[0].min_count == 0 && KERNELS[0].needs == 0, "the first kernel takes any count on any CPU");
static_assert(kernel_rules::names_unique(), "the tests and benchmarks tell kernels by name");

constexpr bool runs_with(const Kernel& k, int features) { return (k.needs & features) == k.needs; }

// Bit i set where KERNELS[i] runs with these features; bit 0 always.
constexpr unsigned runnable_mask(int features) {
  unsigned m = 0;
  for (unsigned i = 0; i < KERNEL_COUNT; ++i)
    if (runs_with(KERNELS[i], features)) m |= 1u << i;
  return m;
}

// The last kernel in the table that `runnable` holds and whose min_count the
// count reaches.
constexpr const Kernel& pick_kernel(unsigned runnable, std::uint32_t count) {
  for (unsigned i = KERNEL_COUNT; --i > 0;)
    if ((runnable >> i & 1u) && count >= KERNELS[i].min_count) return KERNELS[i];
  return KERNELS[0];
}

// Bit i set where KERNELS[i] is worth it for these planes.
constexpr unsigned serving_mask(unsigned planes) {
  unsigned m = 0;
  for (unsigned i = 0; i < KERNEL_COUNT; ++i)
    if (KERNELS[i].plane_sets & plane_set_bit(planes)) m |= 1u << i;
  return m;
}
static_assert(KERNELS[0].plane_sets == EVERY_PLANE_SET, "the plain loop serves every call");

// The kernel for `count` pixels and these planes: the last kernel in the
// table that `runnable` holds, whose min_count the count reaches and which
// is worth it for these planes. The planes are those planes_to_map gives
// when the count reaches the first pick's skip_min_count, ALL_PLANES
// otherwise.
constexpr const Kernel& pick_kernel(unsigned runnable, std::uint32_t count, unsigned planes) {
  return pick_kernel(runnable & serving_mask(planes), count);
}

// The kernel for `count` pixels on a CPU with these feature bits, for
// these planes.
constexpr const Kernel& choose_kernel(int features, std::uint32_t count, unsigned planes = ALL_PLANES) {
  return pick_kernel(runnable_mask(features), count, planes);
}

}  // namespace qiro

#endif
