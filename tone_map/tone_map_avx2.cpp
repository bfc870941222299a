// AVX2 kernel. vpshufb looks up 16 table entries, so a 256-entry curve is
// sixteen rows of 16: each byte's low nibble is looked up in every row, and
// a tree of byte blends on the four bits of its high nibble keeps the
// right row's answer. As in the AVX-512 kernel, 32 pixels at a time are
// first transposed into four planes, one per byte position, so that each
// lookup serves one curve in all its lanes, and transposed back. The last
// 24 to 31 pixels go through the same block with masked dword loads and
// stores, which touch only those pixels; fewer through the scalar loop.
//
// The hybrid kernel keeps the integer pipes busy too: beside each block of
// 32 it maps a few pixels through the portable kernel's word tables, written
// between the planes' lookups so that the out-of-order core runs both at
// once. The vector work alone leaves those pipes idle.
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

// A curve as the lookups address it: 128 bytes past its start, so that every
// row lies within a one-byte displacement (-128 to 112). With the start in
// the register, half the row loads took four-byte displacements, and the
// longer instructions made the kernel 3% slower: it is bound by how fast
// the core takes in instructions, not by one pipe.
struct CurveMiddle {
  const std::uint8_t* p;
};

// Row r of a curve (entries 16r..16r+15) in both 128-bit lanes.
QIRO_AVX2 inline __m256i row(CurveMiddle c, unsigned r) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c.p + 16 * r - 128)));
}

// b where the top bit of mask's byte is set, else a. Issued as written: GCC
// turns _mm256_blendv_epi8 into a compare of the mask with zero (and an xor)
// before each vpblendvb, which reads only the top bit anyway.
QIRO_AVX2 inline __m256i blend(__m256i a, __m256i b, __m256i mask) {
  __m256i r;
  __asm__("vpblendvb %3, %2, %1, %0" : "=x"(r) : "x"(a), "x"(b), "x"(mask));
  return r;
}

// Entries of rows r and r+1 for each low nibble, the choice made by bit 4
// of the byte (moved to the top bit, which vpblendvb reads).
QIRO_AVX2 inline __m256i rows2(CurveMiddle c, unsigned r, __m256i low, __m256i bit4) {
  return blend(_mm256_shuffle_epi8(row(c, r), low), _mm256_shuffle_epi8(row(c, r + 1), low), bit4);
}

QIRO_AVX2 inline __m256i rows4(CurveMiddle c, unsigned r, __m256i low, __m256i bit4, __m256i bit5) {
  return blend(rows2(c, r, low, bit4), rows2(c, r + 2, low, bit4), bit5);
}

QIRO_AVX2 inline __m256i rows8(CurveMiddle c, unsigned r, __m256i low, __m256i x) {
  // Doubling moves each bit up by one. Byte adds run on more ports than
  // shifts, which compete with the shuffles: 8% faster at 1920x1080.
  const __m256i bit6 = _mm256_add_epi8(x, x), bit5 = _mm256_add_epi8(bit6, bit6);
  const __m256i bit4 = _mm256_add_epi8(bit5, bit5);
  return blend(rows4(c, r, low, bit4, bit5), rows4(c, r + 4, low, bit4, bit5), bit6);
}

// Every byte of x through curve c.
QIRO_AVX2 inline __m256i lookup(CurveMiddle c, __m256i x) {
  // Index bytes with the top bit set would give 0: keep the low nibble only.
  const __m256i low = _mm256_and_si256(x, _mm256_set1_epi8(0x0F));
  return blend(rows8(c, 0, low, x), rows8(c, 8, low, x), x);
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

// Nothing between the lookups: the vector kernel alone.
struct NoScalarWork {
  void operator()(unsigned) const {}
};

// 32 pixels in four vectors; after the transposition v[k] holds byte k of
// every pixel, so it needs curve k alone. between(k) runs after plane k's
// lookup, in the source, where its work overlaps the next plane's.
template <class Between = NoScalarWork>
QIRO_AVX2 inline void map_block(const std::uint8_t* const (&c)[4], __m256i (&v)[4], Between between = {}) {
#pragma GCC unroll 4
  for (unsigned j = 0; j < 4; ++j) v[j] = transpose_lane_bytes(v[j]);
  transpose_dwords(v);
#pragma GCC unroll 4
  for (unsigned k = 0; k < 4; ++k) {
    // Opaque, or GCC folds the offset back into each load.
    CurveMiddle middle{c[k] + 128};
    __asm__("" : "+r"(middle.p));
    v[k] = lookup(middle, v[k]);
    between(k);
  }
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

// Pixels of each hybrid block that go through the word tables, beside the
// vector block's 32: 8 makes blocks of 40, one pixel in five (the best on
// AMD Zen 3; see README.md). A multiple of 8 keeps every vector access
// 32-byte aligned once the first is.
constexpr unsigned HYBRID_SCALAR_PIXELS = 8;
constexpr unsigned HYBRID_BLOCK_PIXELS = BLOCK_PIXELS + HYBRID_SCALAR_PIXELS;

// Vector j of the block at p, as an address only: past the buffer's end it
// is never dereferenced by a lane that is masked off.
inline void* vector_address(std::uint8_t* p, unsigned j) {
  return reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(p) + 4 * VECTOR_PIXELS * j);
}

QIRO_AVX2 inline void prefetch_block(const std::uint8_t* p, unsigned bytes) {
  for (unsigned b = 0; b < bytes; b += 64)
    _mm_prefetch(static_cast<const char*>(prefetch_address(p, PREFETCH_BYTES + b)), _MM_HINT_T0);
}

// 64-byte aligned copies of the curves: a Lua userdata is 8-byte aligned,
// and then one row load in four would cross a cache line.
struct AlignedCurves {
  alignas(64) std::uint8_t byte[4][256];
};

QIRO_AVX2 inline void copy_curves(AlignedCurves& a, const std::uint8_t* (&c)[4]) {
  for (unsigned k = 0; k < 4; ++k) {
    std::memcpy(a.byte[k], c[k], 256);
    c[k] = a.byte[k];
  }
}

// The scalar loop up to the first 32-byte boundary (at most 7 pixels), so
// that no 32-byte pixel access crosses a cache line.
inline void align_pixels(std::uint8_t*& p, std::uint32_t& n, const PixelCurves& curves) {
  std::uint32_t head = ((0u - reinterpret_cast<std::uintptr_t>(p)) & 31u) / 4;
  if (head > n) head = n;
  map_pixels_scalar(p, head, curves);
  p += 4 * head;
  n -= head;
}

// The word tables from the curves, 8 entries a step.
QIRO_AVX2 inline void fill_word_tables(WordTables& t, const std::uint8_t* const (&c)[4]) {
  for (unsigned k = 0; k < 4; ++k)
    for (unsigned v = 0; v < 256; v += 8) {
      const __m256i bytes = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(c[k] + v)));
      const __m128i shift = _mm_cvtsi32_si128(static_cast<int>(8 * k));
      _mm256_store_si256(reinterpret_cast<__m256i*>(&t.byte[k][v]), _mm256_sll_epi32(bytes, shift));
    }
}

// Blocks of 32, then the last pixels: masked if there are enough of them.
QIRO_AVX2 inline void map_blocks(const std::uint8_t* const (&c)[4], std::uint8_t* p, std::uint32_t n,
                                 const PixelCurves& curves) {
  for (; n >= BLOCK_PIXELS; n -= BLOCK_PIXELS, p += 4 * BLOCK_PIXELS) {
    __m256i v[4];
    prefetch_block(p, 4 * BLOCK_PIXELS);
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

}  // namespace

QIRO_AVX2 QIRO_ALIGN_STACK void map_pixels_avx2(std::uint8_t* pixels, std::uint32_t count,
                                                const PixelCurves& curves) {
  const std::uint8_t* c[4] = {curves.curve[0], curves.curve[1], curves.curve[2], curves.curve[3]};
  std::uint8_t* p = pixels;
  std::uint32_t n = count;
  AlignedCurves aligned;
  if (n >= ALIGN_MIN_COUNT) {
    // 5% faster at 1920x1080 through Lua.
    copy_curves(aligned, c);
    align_pixels(p, n, curves);
  }
  map_blocks(c, p, n, curves);
}

QIRO_AVX2 QIRO_ALIGN_STACK void map_pixels_avx2_hybrid(std::uint8_t* pixels, std::uint32_t count,
                                                       const PixelCurves& curves) {
  const std::uint8_t* c[4] = {curves.curve[0], curves.curve[1], curves.curve[2], curves.curve[3]};
  std::uint8_t* p = pixels;
  std::uint32_t n = count;
  AlignedCurves aligned;
  copy_curves(aligned, c);
  WordTables t;
  fill_word_tables(t, c);
  align_pixels(p, n, curves);
  for (; n >= HYBRID_BLOCK_PIXELS; n -= HYBRID_BLOCK_PIXELS, p += 4 * HYBRID_BLOCK_PIXELS) {
    __m256i v[4];
    prefetch_block(p, 4 * HYBRID_BLOCK_PIXELS);
#pragma GCC unroll 4
    for (unsigned j = 0; j < 4; ++j) v[j] = _mm256_loadu_si256(static_cast<const __m256i*>(vector_address(p, j)));
    std::uint8_t* const scalar = p + 4 * BLOCK_PIXELS;
    map_block(c, v, [&](unsigned k) {
      // This plane's share of the scalar pixels.
#pragma GCC unroll 16
      for (unsigned i = k * HYBRID_SCALAR_PIXELS / 4; i < (k + 1) * HYBRID_SCALAR_PIXELS / 4; ++i)
        store_word(scalar + 4 * i, map_word(t, load_word(scalar + 4 * i)));
    });
#pragma GCC unroll 4
    for (unsigned j = 0; j < 4; ++j) _mm256_storeu_si256(static_cast<__m256i*>(vector_address(p, j)), v[j]);
  }
  map_blocks(c, p, n, curves);
}

}  // namespace qiro
