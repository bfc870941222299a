// Four tables of 32-bit words (tone_map_kernels.h): a pixel is four loads
// OR-ed together, three with alpha the identity. Plain integer code,
// so it runs on every x86 CPU that runs the module. This file is built
// without the auto-vectoriser: it turns the lookups into emulated gathers
// that run at half the speed.
#include <cstddef>

#include "tone_map/cpu_features.h"
#include "tone_map/tone_map_kernels.h"

namespace qiro {

namespace {

void fill_tables(WordTables& t, const PixelCurves& curves, unsigned planes) {
  for (unsigned k = 0; k < 4; ++k)
    if (planes >> k & 1u)
      for (unsigned v = 0; v < 256; ++v) t.byte[k][v] = std::uint32_t{curves.curve[k][v]} << (8 * k);
}

constexpr unsigned BLOCK = 16;  // pixels per unrolled step
// Bytes ahead of the pixels being mapped (0: none). Frame-sized buffers
// once ran up to twice as slow without; on AMD Zen 3 every distance tried
// was within 3% of none, 512 the one a little ahead at 3840x2160
// (README.md).
constexpr std::size_t PORTABLE_PREFETCH_BYTES = 512;

template <bool Prefetch, unsigned Planes>
__attribute__((always_inline)) inline void map_all(std::uint8_t* pixels, std::uint32_t count,
                                                   const PixelCurves& curves) {
  WordTables t;
  fill_tables(t, curves, Planes);
  std::uint8_t* p = pixels;
  std::uint32_t n = count;
  for (; n >= BLOCK; n -= BLOCK, p += 4 * BLOCK) {
    if (Prefetch && PORTABLE_PREFETCH_BYTES != 0) __builtin_prefetch(prefetch_address(p, PORTABLE_PREFETCH_BYTES), 1);
#pragma GCC unroll 16
    for (unsigned j = 0; j < BLOCK; ++j) store_word(p + 4 * j, map_planes<Planes>(t, load_word(p + 4 * j)));
  }
  for (; n > 0; --n, p += 4) store_word(p, map_planes<Planes>(t, load_word(p)));
}

// The 32-bit module's baseline CPU has no prefetch instruction: GCC drops
// __builtin_prefetch unless the function may use SSE.
template <unsigned Planes>
__attribute__((target("sse"))) void map_with_prefetch(std::uint8_t* pixels, std::uint32_t count,
                                                      const PixelCurves& curves) {
  map_all<true, Planes>(pixels, count, curves);
}

// CPUs without SSE are too old to matter for speed: one loop, every plane.
void map_without_prefetch(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves) {
  map_all<false, ALL_PLANES>(pixels, count, curves);
}

}  // namespace

// A loop for alpha kept, the commonest set; any other looks every byte up
// (an identity curve's table holds the identity), as a loop for each set
// would take 20 KB more of the module.
void map_pixels_portable(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves, unsigned planes) {
  if (!cpu_has_sse())
    map_without_prefetch(pixels, count, curves);
  else if (planes == ALPHA_KEPT)
    map_with_prefetch<ALPHA_KEPT>(pixels, count, curves);
  else
    map_with_prefetch<ALL_PLANES>(pixels, count, curves);
}

}  // namespace qiro
