// AVX-512 VBMI kernel. A two-register byte permute (vpermi2b) looks up 128
// table entries, so a 256-entry curve takes two of them and a blend on the
// top bit of each byte. With the four bytes of a pixel interleaved, each
// lookup would serve only a quarter of the lanes; so 64 pixels at a time are
// first transposed into four planes, one per byte position, looked up with
// two permutes per plane, and transposed back. What is left at the end (up
// to 63 pixels) goes through a form without the transposition, 16 pixels at
// a time with masked permutes.
//
// Built with per-function target attributes, so the rest of the module keeps
// running on CPUs without AVX-512; dispatch calls this only after
// cpu_features() reports avx512vbmi.

// GCC 12's AVX-512 headers start some intrinsics from an "undefined"
// register and then warn that it may be used uninitialised (GCC PR 105593).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include "tone_map/align_stack.h"
#include "tone_map/tone_map_kernels.h"

// Every CPU with AVX-512 VBMI also has PREFETCHW (PRFCHW).
#define QIRO_AVX512VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi,prfchw")))

namespace qiro {

namespace {

struct CurveRegs {
  __m512i low[2];   // entries 0..127
  __m512i high[2];  // entries 128..255
};

QIRO_AVX512VBMI inline CurveRegs load_curve(const std::uint8_t* c) {
  return {{_mm512_loadu_si512(c), _mm512_loadu_si512(c + 64)},
          {_mm512_loadu_si512(c + 128), _mm512_loadu_si512(c + 192)}};
}

// Every byte of x through one curve.
QIRO_AVX512VBMI inline __m512i lookup(const CurveRegs& c, __m512i x) {
  const __m512i low = _mm512_permutex2var_epi8(c.low[0], x, c.low[1]);
  const __m512i high = _mm512_permutex2var_epi8(c.high[0], x, c.high[1]);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), low, high);
}

// In each 128-bit lane, byte 4i+j goes to 4j+i: a 4x4 byte transpose, its
// own inverse. Afterwards dword j of a lane holds byte j of its 4 pixels.
QIRO_AVX512VBMI inline __m512i transpose_lane_bytes(__m512i x) {
  const __m512i order = _mm512_broadcast_i32x4(
      _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
  return _mm512_shuffle_epi8(x, order);
}

// 4x4 transpose of dwords across the four vectors, lane by lane; its own
// inverse.
QIRO_AVX512VBMI inline void transpose_dwords(__m512i (&v)[4]) {
  const __m512i t0 = _mm512_unpacklo_epi32(v[0], v[1]), t1 = _mm512_unpackhi_epi32(v[0], v[1]);
  const __m512i t2 = _mm512_unpacklo_epi32(v[2], v[3]), t3 = _mm512_unpackhi_epi32(v[2], v[3]);
  v[0] = _mm512_unpacklo_epi64(t0, t2);
  v[1] = _mm512_unpackhi_epi64(t0, t2);
  v[2] = _mm512_unpacklo_epi64(t1, t3);
  v[3] = _mm512_unpackhi_epi64(t1, t3);
}

// 64 pixels in four vectors; after the transposition v[k] holds byte k of
// every pixel, so it needs curve k alone, and only if k is among the planes.
template <class Planes>
QIRO_AVX512VBMI inline void map_block(const CurveRegs (&c)[4], Planes planes, __m512i (&v)[4]) {
#pragma GCC unroll 4
  for (unsigned j = 0; j < 4; ++j) v[j] = transpose_lane_bytes(v[j]);
  transpose_dwords(v);
#pragma GCC unroll 4
  for (unsigned k = 0; k < 4; ++k)
    if (planes.has(k)) v[k] = lookup(c[k], v[k]);
  transpose_dwords(v);
#pragma GCC unroll 4
  for (unsigned j = 0; j < 4; ++j) v[j] = transpose_lane_bytes(v[j]);
}

// Lanes holding byte k of their pixel.
constexpr __mmask64 BYTE_LANES[4] = {0x1111111111111111ull, 0x2222222222222222ull,
                                     0x4444444444444444ull, 0x8888888888888888ull};

// 16 interleaved pixels: two chains of permutes, one through the low
// halves of the curves and one through the high halves, each permute
// writing only the lanes of its byte position (which still hold the bytes
// as loaded); the top bit of each byte then picks the half. The lanes of a
// plane left out hold x in both chains, so they come out as loaded.
template <class Planes>
QIRO_AVX512VBMI inline __m512i map_vector(const CurveRegs (&c)[4], Planes planes, __m512i x) {
  __m512i low = x, high = x;
#pragma GCC unroll 4
  for (unsigned k = 0; k < 4; ++k)
    if (planes.has(k)) {
      low = _mm512_mask2_permutex2var_epi8(c[k].low[0], low, BYTE_LANES[k], c[k].low[1]);
      high = _mm512_mask2_permutex2var_epi8(c[k].high[0], high, BYTE_LANES[k], c[k].high[1]);
    }
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), low, high);
}

constexpr unsigned VECTOR_PIXELS = 16;
constexpr unsigned BLOCK_PIXELS = 4 * VECTOR_PIXELS;
// Bytes ahead of the block being mapped, 0 for none; one figure per build,
// each measured through the module's own call on a Zen 5 class CPU against
// none, 2048, 4096, 8192, 16384 and 32768 in the same rounds
// (docs/performance.md). The permutes fill the out-of-order window, so the
// loads' misses need help to overlap; at 3840x2160 (more than the L3) the
// 64-bit kernel took 11-15% less time with 16384 than with 8192, while
// the 32-bit one was fastest with 2048.
// QIRO_AVX512_PREFETCH_BYTES is set only by the builds of
// tools/run-prefetch-sweep.sh, which compare distances.
#if defined(QIRO_AVX512_PREFETCH_BYTES)
constexpr std::size_t AVX512_PREFETCH_BYTES = QIRO_AVX512_PREFETCH_BYTES;
#elif defined(__x86_64__)
constexpr std::size_t AVX512_PREFETCH_BYTES = 16384;
#else
constexpr std::size_t AVX512_PREFETCH_BYTES = 2048;
#endif

template <class Planes>
QIRO_AVX512VBMI __attribute__((always_inline)) inline void map_vbmi(std::uint8_t* pixels, std::uint32_t count,
                                                                   const PixelCurves& curves, Planes planes) {
  const CurveRegs c[4] = {load_curve(curves.curve[0]), load_curve(curves.curve[1]),
                          load_curve(curves.curve[2]), load_curve(curves.curve[3])};
  std::uint8_t* p = pixels;
  std::uint32_t n = count;
  for (; n >= BLOCK_PIXELS; n -= BLOCK_PIXELS, p += 4 * BLOCK_PIXELS) {
    __m512i v[4];
    if constexpr (AVX512_PREFETCH_BYTES != 0) {
#pragma GCC unroll 4
      for (unsigned j = 0; j < 4; ++j) __builtin_prefetch(prefetch_address(p, AVX512_PREFETCH_BYTES + 64 * j), 1);
    }
#pragma GCC unroll 4
    for (unsigned j = 0; j < 4; ++j) v[j] = _mm512_loadu_si512(p + 64 * j);
    map_block(c, planes, v);
#pragma GCC unroll 4
    for (unsigned j = 0; j < 4; ++j) _mm512_storeu_si512(p + 64 * j, v[j]);
  }
  for (; n >= VECTOR_PIXELS; n -= VECTOR_PIXELS, p += 4 * VECTOR_PIXELS)
    _mm512_storeu_si512(p, map_vector(c, planes, _mm512_loadu_si512(p)));
  if (n > 0) {
    // Masked loads and stores touch only the remaining 4n bytes.
    const __mmask64 rest = ~0ull >> (64 - 4 * n);  // 0 < n < 16
    _mm512_mask_storeu_epi8(p, rest, map_vector(c, planes, _mm512_maskz_loadu_epi8(rest, p)));
  }
}

}  // namespace

// One loop for all four planes, one for alpha kept, one for the rest.
QIRO_AVX512VBMI QIRO_ALIGN_STACK void map_pixels_avx512vbmi(std::uint8_t* pixels, std::uint32_t count,
                                                            const PixelCurves& curves, unsigned planes) {
  if (planes == ALL_PLANES)
    map_vbmi(pixels, count, curves, PlaneSet<ALL_PLANES>{});
  else if (planes == ALPHA_KEPT)
    map_vbmi(pixels, count, curves, PlaneSet<ALPHA_KEPT>{});
  else
    map_vbmi(pixels, count, curves, PlaneSet<0>{planes});
}

}  // namespace qiro
