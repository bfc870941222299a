// The fast kernels behind map_pixels. Each assumes that no curve overlaps the
// pixels (then the order of visiting pixels cannot change the result) and
// accepts any count and any pixel address.
#ifndef QIRO_TONE_MAP_TONE_MAP_KERNELS_H
#define QIRO_TONE_MAP_TONE_MAP_KERNELS_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tone_map/tone_map.h"

namespace qiro {

// Bit k set: byte k of each pixel must go through curve k. A clear bit
// says that curve k is the identity: a kernel may leave those bytes as they
// are, or look them up all the same (the same bytes come out).
constexpr unsigned ALL_PLANES = 0xFu;
// Alpha (byte 3 of BGRA pixels) the identity: the commonest call.
constexpr unsigned ALPHA_KEPT = ALL_PLANES & ~8u;

// The planes inside a vector kernel: Known when the compiler is to see them
// (each kernel has a loop for ALL_PLANES and one for ALPHA_KEPT), else
// (Known 0) those of `bits`. A branch on bits around each lookup made GCC
// keep the AVX2 block's vectors in memory (25 ns more at 8x8 through Lua).
template <unsigned Known>
struct PlaneSet {
  unsigned bits = Known;
  bool has(unsigned k) const { return ((Known != 0 ? Known : bits) >> k & 1u) != 0; }
};

// The bits of the curves that are not the identity, by their content: the
// same bank entry may hold anything (curve 0 is all zeros until the filter
// starts, and may be edited).
unsigned planes_to_map(const PixelCurves& curves);

// The address `bytes` past p, for prefetching only: never dereferenced, so
// one past the buffer's end is harmless (and computed without pointer
// arithmetic beyond the object).
inline const void* prefetch_address(const std::uint8_t* p, std::size_t bytes) {
  return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + bytes);
}

// Pixels may sit at any address: memcpy gives a plain unaligned move on x86.
inline std::uint32_t load_word(const std::uint8_t* p) {
  std::uint32_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

inline void store_word(std::uint8_t* p, std::uint32_t w) { std::memcpy(p, &w, sizeof w); }

// One table of 32-bit words per byte position, each entry already shifted
// into place: curve k's entry v at byte[k][v] << 8k.
struct WordTables {
  alignas(64) std::uint32_t byte[4][256];
};

// A pixel through the tables of the planes set in Planes; the bytes of the
// planes left out stay as they are.
template <unsigned Planes>
inline std::uint32_t map_planes(const WordTables& t, std::uint32_t w) {
  constexpr std::uint32_t kept = (Planes & 1u ? 0 : 0xFFu) | (Planes & 2u ? 0 : 0xFF00u) |
                                 (Planes & 4u ? 0 : 0xFF0000u) | (Planes & 8u ? 0 : 0xFF000000u);
  std::uint32_t out = w & kept;
  if constexpr ((Planes & 1u) != 0) out |= t.byte[0][w & 0xFFu];
  if constexpr ((Planes & 2u) != 0) out |= t.byte[1][(w >> 8) & 0xFFu];
  if constexpr ((Planes & 4u) != 0) out |= t.byte[2][(w >> 16) & 0xFFu];
  if constexpr ((Planes & 8u) != 0) out |= t.byte[3][w >> 24];
  return out;
}

// The kernels: planes as planes_to_map gives them, never 0. The scalar loop
// looks every byte up; it runs only where finding the identity curves would
// cost more than it saves.
void map_pixels_scalar(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves, unsigned planes);

void map_pixels_portable(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves, unsigned planes);

// Fewer pixels than this go faster through the scalar loop than through a
// masked block of the AVX2 kernel (measured 32-bit under Wine, 1 to 64
// pixels), as do the kernel's own last pixels.
constexpr std::uint32_t AVX2_MIN_COUNT = 24;

// Only where cpu_features() reports avx2.
void map_pixels_avx2(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves, unsigned planes);
// The same with a share of the pixels through WordTables beside the vectors.
void map_pixels_avx2_hybrid(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves,
                            unsigned planes);

// Only where cpu_features() reports avx512vbmi.
void map_pixels_avx512vbmi(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves,
                           unsigned planes);

}  // namespace qiro

#endif
