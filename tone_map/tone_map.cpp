#include "tone_map/tone_map_paths.h"

#include <atomic>
#include <cstddef>

#include "tone_map/cpu_features.h"
#include "tone_map/tone_map_kernels.h"

namespace qiro {

namespace {

constexpr std::uint32_t smallest_min_count() {
  std::uint32_t m = KERNELS[1].min_count;
  for (unsigned i = 2; i < KERNEL_COUNT; ++i)
    if (KERNELS[i].min_count < m) m = KERNELS[i].min_count;
  return m;
}
// Fewer pixels than this take the plain loop on any CPU.
constexpr std::uint32_t SMALLEST_MIN_COUNT = smallest_min_count();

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

// In words (the 32-bit module's baseline has no vectors). A curve that is
// not the identity (nearly every one) is told by its first word; the rest
// is compared without a branch per word.
bool is_identity(const std::uint8_t* curve) {
  constexpr std::uint32_t FIRST = 0x03020100u, STEP = 0x04040404u;  // entries 4i..4i+3, as a word
  if (load_word(curve) != FIRST) return false;
  std::uint32_t differ = 0, want = FIRST + STEP;
  for (unsigned i = 4; i < 256; i += 4, want += STEP) differ |= load_word(curve + i) ^ want;
  return differ == 0;
}

}  // namespace

unsigned planes_to_map(const PixelCurves& curves) {
  unsigned planes = 0;
  for (unsigned k = 0; k < 4; ++k)
    if (!is_identity(curves.curve[k])) planes |= 1u << k;
  return planes;
}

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
void map_pixels_scalar(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves, unsigned) {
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
    map_pixels_scalar(pixels, count, curves, ALL_PLANES);
    return;
  }
  const unsigned runnable = runnable_here_mask();
  // After the overlap check: a curve inside the pixels changes during the
  // pass, identity or not.
  const unsigned planes =
      count >= pick_kernel(runnable, count).skip_min_count ? planes_to_map(curves) : ALL_PLANES;
  if (planes != 0) pick_kernel(runnable, count, planes).map(pixels, count, curves, planes);
}

}  // namespace qiro
