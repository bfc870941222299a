// Four tables of 32-bit words (tone_map_kernels.h): a pixel is four loads
// OR-ed together. Plain integer code, so it runs on every x86 CPU that runs the module. This file is built
// without the auto-vectoriser: it turns the lookups into emulated gathers
// that run at half the speed.
#include <cstddef>

#include "tone_map/cpu_features.h"
#include "tone_map/tone_map_kernels.h"

namespace qiro {

namespace {

void fill_tables(WordTables& t, const PixelCurves& curves) {
  for (unsigned v = 0; v < 256; ++v)
#pragma GCC unroll 4
    for (unsigned k = 0; k < 4; ++k) t.byte[k][v] = std::uint32_t{curves.curve[k][v]} << (8 * k);
}

constexpr unsigned BLOCK = 16;  // pixels per unrolled step
constexpr std::size_t PREFETCH_BYTES = 1024;

// Without the prefetch, frame-sized buffers ran up to twice as slow.
template <bool Prefetch>
__attribute__((always_inline)) inline void map_all(std::uint8_t* pixels, std::uint32_t count,
                                                   const PixelCurves& curves) {
  WordTables t;
  fill_tables(t, curves);
  std::uint8_t* p = pixels;
  std::uint32_t n = count;
  for (; n >= BLOCK; n -= BLOCK, p += 4 * BLOCK) {
    if (Prefetch) __builtin_prefetch(prefetch_address(p, PREFETCH_BYTES), 1);
#pragma GCC unroll 16
    for (unsigned j = 0; j < BLOCK; ++j) store_word(p + 4 * j, map_word(t, load_word(p + 4 * j)));
  }
  for (; n > 0; --n, p += 4) store_word(p, map_word(t, load_word(p)));
}

// The 32-bit module's baseline CPU has no prefetch instruction: GCC drops
// __builtin_prefetch unless the function may use SSE.
__attribute__((target("sse"))) void map_with_prefetch(std::uint8_t* pixels, std::uint32_t count,
                                                      const PixelCurves& curves) {
  map_all<true>(pixels, count, curves);
}

void map_without_prefetch(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves) {
  map_all<false>(pixels, count, curves);
}

}  // namespace

void map_pixels_portable(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves) {
  if (cpu_has_sse())
    map_with_prefetch(pixels, count, curves);
  else
    map_without_prefetch(pixels, count, curves);
}

}  // namespace qiro
