#include "tone_map/tone_map_paths.h"

#include <atomic>
#include <cstddef>

#include "tone_map/cpu_features.h"
#include "tone_map/tone_map_kernels.h"

namespace qiro {

namespace {

// Each min_count is where the kernel starts to beat the entries before it
// (benchmarked from 1 to 1024 pixels): the vector kernels first load or
// broadcast their curves, the portable one fills 4 KB of tables.
constexpr Kernel KERNELS[] = {
    {"scalar", map_pixels_scalar, 0, 0},
    {"portable", map_pixels_portable, 1024, 0},
    {"avx2", map_pixels_avx2, AVX2_MIN_COUNT, FEATURE_AVX2},  // tone_map_kernels.h
    {"avx2_hybrid", map_pixels_avx2_hybrid, 2048, FEATURE_AVX2},
    {"avx512vbmi", map_pixels_avx512vbmi, 16, FEATURE_AVX512VBMI},
};
constexpr unsigned KERNEL_COUNT = sizeof KERNELS / sizeof KERNELS[0];
static_assert(KERNEL_COUNT <= 32, "one bit per kernel in a mask");
static_assert(KERNELS[0].min_count == 0 && KERNELS[0].needs == 0, "the first kernel takes any count on any CPU");

constexpr std::uint32_t smallest_min_count() {
  std::uint32_t m = KERNELS[1].min_count;
  for (unsigned i = 2; i < KERNEL_COUNT; ++i)
    if (KERNELS[i].min_count < m) m = KERNELS[i].min_count;
  return m;
}
// Fewer pixels than this take the plain loop on any CPU.
constexpr std::uint32_t SMALLEST_MIN_COUNT = smallest_min_count();

constexpr bool runs_with(const Kernel& k, int features) { return (k.needs & features) == k.needs; }

// Bit i set where KERNELS[i] runs with these features; bit 0 always.
constexpr unsigned runnable_mask(int features) {
  unsigned m = 0;
  for (unsigned i = 0; i < KERNEL_COUNT; ++i)
    if (runs_with(KERNELS[i], features)) m |= 1u << i;
  return m;
}

inline const Kernel& pick(unsigned runnable, std::uint32_t count) {
  for (unsigned i = KERNEL_COUNT; --i > 0;)
    if ((runnable >> i & 1u) && count >= KERNELS[i].min_count) return KERNELS[i];
  return KERNELS[0];
}

// runnable_mask of this CPU, found on the first call that maps pixels and
// kept; 0 until then. Constant-initialised: loading the module runs nothing.
std::atomic<unsigned> runnable_here{0};

inline unsigned runnable_here_mask() {
  unsigned m = runnable_here.load(std::memory_order_relaxed);
  if (m == 0) {
    m = runnable_mask(cpu_feature_bits());
    runnable_here.store(m, std::memory_order_relaxed);
  }
  return m;
}

}  // namespace

std::span<const Kernel> kernel_table() { return KERNELS; }

const Kernel& choose_kernel(int features, std::uint32_t count) { return pick(runnable_mask(features), count); }

const Kernel& dispatched_kernel() { return pick(runnable_here_mask(), UINT32_MAX); }

bool kernel_runs_here(const Kernel& kernel) { return runs_with(kernel, cpu_feature_bits()); }

bool curves_overlap_pixels(const std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves) {
  if (count == 0) return false;
  // In 64 bits, so that 4*count cannot wrap on a 32-bit target.
  const std::uint64_t begin = reinterpret_cast<std::uintptr_t>(pixels);
  const std::uint64_t end = begin + 4ull * count;
  for (const std::uint8_t* c : curves.curve) {
    const std::uint64_t first = reinterpret_cast<std::uintptr_t>(c);
    if (first < end && begin < first + 256) return true;
  }
  return false;
}

void map_pixels_reference(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves) {
  for (std::uint32_t i = count; i-- > 0;) {
    // size_t: 4*i passes 2^32 on a 64-bit target for counts above 2^30.
    std::uint8_t* p = pixels + std::size_t{4} * i;
    const std::uint8_t b0 = p[0], b1 = p[1], b2 = p[2], b3 = p[3];
    const std::uint8_t n0 = curves.curve[0][b0];
    const std::uint8_t n1 = curves.curve[1][b1];
    const std::uint8_t n2 = curves.curve[2][b2];
    const std::uint8_t n3 = curves.curve[3][b3];
    p[0] = n0; p[1] = n1; p[2] = n2; p[3] = n3;
  }
}

// The reference's byte stores may alias the curve pointers, so it reloads
// them for every pixel (1.5x slower); here they are locals, and each pixel is
// one load and one store.
void map_pixels_scalar(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves) {
  const std::uint8_t* const c0 = curves.curve[0];
  const std::uint8_t* const c1 = curves.curve[1];
  const std::uint8_t* const c2 = curves.curve[2];
  const std::uint8_t* const c3 = curves.curve[3];
  for (std::uint32_t i = count; i-- > 0;) {
    std::uint8_t* p = pixels + std::size_t{4} * i;
    const std::uint32_t w = load_word(p);
    store_word(p, std::uint32_t{c0[w & 0xFFu]} | std::uint32_t{c1[(w >> 8) & 0xFFu]} << 8 |
                      std::uint32_t{c2[(w >> 16) & 0xFFu]} << 16 | std::uint32_t{c3[w >> 24]} << 24);
  }
}

void map_pixels(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves) {
  if (curves_overlap_pixels(pixels, count, curves)) {
    map_pixels_reference(pixels, count, curves);
    return;
  }
  // Too few pixels for any faster path: not even worth asking which one.
  if (count < SMALLEST_MIN_COUNT) {
    map_pixels_scalar(pixels, count, curves);
    return;
  }
  pick(runnable_here_mask(), count).map(pixels, count, curves);
}

}  // namespace qiro
