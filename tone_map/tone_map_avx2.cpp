// AVX2 kernel. vpshufb looks up 16 table entries, so a 256-entry curve is
// sixteen rows of 16: each byte's low nibble is looked up in every row, and
// a tree of byte blends on the four bits of its high nibble keeps the
// right row's answer. As in the AVX-512 kernel, 32 pixels at a time are
// first transposed into four planes, one per byte position, so that each
// lookup serves one curve in all its lanes, and transposed back. The last
// 24 to 31 pixels go through the same block with masked dword loads and
// stores, which touch only those pixels; fewer through the scalar loop.
//
// Built with per-function target attributes, so the rest of the module keeps
// running on CPUs without AVX2; dispatch calls this only after
// cpu_features() reports avx2.
#include <immintrin.h>

#include "tone_map/align_stack.h"
#include "tone_map/tone_map_kernels.h"

#define QIRO_AVX2 __attribute__((target("avx2")))

namespace qiro {

namespace {

// Row r of a curve (entries 16r..16r+15) in both 128-bit lanes.
QIRO_AVX2 inline __m256i row(const std::uint8_t* c, unsigned r) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 16 * r)));
}

// Entries of rows r and r+1 for each low nibble, the choice made by bit 4
// of the byte (moved to the top bit, which vpblendvb reads).
QIRO_AVX2 inline __m256i rows2(const std::uint8_t* c, unsigned r, __m256i low, __m256i bit4) {
  return _mm256_blendv_epi8(_mm256_shuffle_epi8(row(c, r), low), _mm256_shuffle_epi8(row(c, r + 1), low), bit4);
}

QIRO_AVX2 inline __m256i rows4(const std::uint8_t* c, unsigned r, __m256i low, __m256i bit4, __m256i bit5) {
  return _mm256_blendv_epi8(rows2(c, r, low, bit4), rows2(c, r + 2, low, bit4), bit5);
}

QIRO_AVX2 inline __m256i rows8(const std::uint8_t* c, unsigned r, __m256i low, __m256i x) {
  // Doubling moves each bit up by one. Byte adds run on more ports than
  // shifts, which compete with the shuffles: 8% faster at 1920x1080.
  const __m256i bit6 = _mm256_add_epi8(x, x), bit5 = _mm256_add_epi8(bit6, bit6);
  const __m256i bit4 = _mm256_add_epi8(bit5, bit5);
  return _mm256_blendv_epi8(rows4(c, r, low, bit4, bit5), rows4(c, r + 4, low, bit4, bit5), bit6);
}

// Every byte of x through curve c.
QIRO_AVX2 inline __m256i lookup(const std::uint8_t* c, __m256i x) {
  // Index bytes with the top bit set would give 0: keep the low nibble only.
  const __m256i low = _mm256_and_si256(x, _mm256_set1_epi8(0x0F));
  return _mm256_blendv_epi8(rows8(c, 0, low, x), rows8(c, 8, low, x), x);
}

// In each 128-bit lane, byte 4i+j goes to 4j+i: a 4x4 byte transpose, its
// own inverse. Afterwards dword j of a lane holds byte j of its 4 pixels.
QIRO_AVX2 inline __m256i transpose_lane_bytes(__m256i x) {
  const __m256i order =
      _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10,
                       14, 3, 7, 11, 15);
  return _mm256_shuffle_epi8(x, order);
}

// 4x4 transpose of dwords across the four vectors, lane by lane; its own
// inverse.
QIRO_AVX2 inline void transpose_dwords(__m256i (&v)[4]) {
  const __m256i t0 = _mm256_unpacklo_epi32(v[0], v[1]), t1 = _mm256_unpackhi_epi32(v[0], v[1]);
  const __m256i t2 = _mm256_unpacklo_epi32(v[2], v[3]), t3 = _mm256_unpackhi_epi32(v[2], v[3]);
  v[0] = _mm256_unpacklo_epi64(t0, t2);
  v[1] = _mm256_unpackhi_epi64(t0, t2);
  v[2] = _mm256_unpacklo_epi64(t1, t3);
  v[3] = _mm256_unpackhi_epi64(t1, t3);
}

// 32 pixels in four vectors; after the transposition v[k] holds byte k of
// every pixel, so it needs curve k alone.
QIRO_AVX2 inline void map_block(const std::uint8_t* const (&c)[4], __m256i (&v)[4]) {
#pragma GCC unroll 4
  for (unsigned j = 0; j < 4; ++j) v[j] = transpose_lane_bytes(v[j]);
  transpose_dwords(v);
#pragma GCC unroll 4
  for (unsigned k = 0; k < 4; ++k) v[k] = lookup(c[k], v[k]);
  transpose_dwords(v);
#pragma GCC unroll 4
  for (unsigned j = 0; j < 4; ++j) v[j] = transpose_lane_bytes(v[j]);
}

constexpr unsigned VECTOR_PIXELS = 8;
constexpr unsigned BLOCK_PIXELS = 4 * VECTOR_PIXELS;
constexpr std::size_t PREFETCH_BYTES = 1024;
// Where aligned copies of the curves, and up to 7 pixels of the scalar loop
// to align the pixels, pay off.
constexpr std::uint32_t ALIGN_MIN_COUNT = 1024;

// Vector j of the block at p, as an address only: past the buffer's end it
// is never dereferenced by a lane that is masked off.
inline void* vector_address(std::uint8_t* p, unsigned j) {
  return reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(p) + 4 * VECTOR_PIXELS * j);
}

}  // namespace

QIRO_AVX2 QIRO_ALIGN_STACK void map_pixels_avx2(std::uint8_t* pixels, std::uint32_t count,
                                                const PixelCurves& curves) {
  const std::uint8_t* c[4] = {curves.curve[0], curves.curve[1], curves.curve[2], curves.curve[3]};
  std::uint8_t* p = pixels;
  std::uint32_t n = count;
  alignas(64) std::uint8_t aligned[4][256];
  if (n >= ALIGN_MIN_COUNT) {
    // A Lua userdata is 8-byte aligned: then one row load in four, and every
    // other 32-byte pixel access, would cross a cache line (5% slower at
    // 1920x1080 through Lua).
    for (unsigned k = 0; k < 4; ++k) {
      std::memcpy(aligned[k], c[k], 256);
      c[k] = aligned[k];
    }
    const std::uint32_t head = ((0u - reinterpret_cast<std::uintptr_t>(p)) & 31u) / 4;
    map_pixels_scalar(p, head, curves);
    p += 4 * head;
    n -= head;
  }
  for (; n >= BLOCK_PIXELS; n -= BLOCK_PIXELS, p += 4 * BLOCK_PIXELS) {
    __m256i v[4];
    _mm_prefetch(static_cast<const char*>(prefetch_address(p, PREFETCH_BYTES)), _MM_HINT_T0);
    _mm_prefetch(static_cast<const char*>(prefetch_address(p, PREFETCH_BYTES + 64)), _MM_HINT_T0);
#pragma GCC unroll 4
    for (unsigned j = 0; j < 4; ++j) v[j] = _mm256_loadu_si256(static_cast<const __m256i*>(vector_address(p, j)));
    map_block(c, v);
#pragma GCC unroll 4
    for (unsigned j = 0; j < 4; ++j) _mm256_storeu_si256(static_cast<__m256i*>(vector_address(p, j)), v[j]);
  }
  if (n < AVX2_MIN_COUNT) {
    map_pixels_scalar(p, n, curves);
  } else {
    // Lane i of vector j holds pixel 8j + i; only those below n are touched.
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i v[4], live[4];
#pragma GCC unroll 4
    for (unsigned j = 0; j < 4; ++j) {
      live[j] = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(n) - static_cast<int>(8 * j)), lane);
      v[j] = _mm256_maskload_epi32(static_cast<const int*>(vector_address(p, j)), live[j]);
    }
    map_block(c, v);
#pragma GCC unroll 4
    for (unsigned j = 0; j < 4; ++j) _mm256_maskstore_epi32(static_cast<int*>(vector_address(p, j)), live[j], v[j]);
  }
}

}  // namespace qiro
