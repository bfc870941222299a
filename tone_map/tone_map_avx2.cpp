// AVX2 kernel. vpshufb looks up 16 table entries, so a 256-entry curve is
// sixteen rows of 16: each byte's low nibble is looked up in every row, and
// the bits of its high nibble pick the right row's answer. As in the AVX-512 kernel, 32 pixels at a time are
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

// The top bit of every byte, as a memory operand of the lookup.
struct TopBits {
  alignas(32) std::uint8_t byte[32];
};
constexpr TopBits TOP_BITS = {{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                               0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                               0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}};

// Row r of the curve (entries 16r..16r+15, at 16r - 128 from %[p]) into
// both lanes of register t, each byte of %[x] looked up in it.
#define QIRO_ROW(offset, t) \
  "vbroadcasti128 " offset "(%[p]), %[" t "]\n\tvpshufb %[x], %[" t "], %[" t "]\n\t"
// a = b where the top bit of mask's byte is set.
#define QIRO_BLEND(mask, b, a) "vpblendvb %[" mask "], %[" b "], %[" a "], %[" a "]\n\t"

// Every byte of x through curve c, in assembly that keeps all its work in
// the eight YMM registers of 32-bit code: GCC's allocation of the same
// steps spilled in every lookup, and the kernel is bound by how fast the
// core takes in instructions (5% faster at 1920x1080 without the spills).
// Rows 0-7 are looked up with x itself, rows 8-15 with its top bit flipped:
// vpshufb gives 0 where an index's top bit is set, so the halves combine
// with an OR and no register has to keep the low nibble. Within each half
// a tree of byte blends on bits 4, 5 and 6 (each moved to the top bit,
// which vpblendvb reads, by doubling: byte adds run on more ports than
// shifts) keeps the right row's answer. The curve is addressed 128 bytes
// past its start so that every row lies within a one-byte displacement:
// longer instructions made the kernel 3% slower.
QIRO_AVX2 inline __m256i lookup(const std::uint8_t* c, __m256i x) {
  __m256i b4, b5, b6, t, u, v, w;
  __asm__(
      "vpaddb %[x], %[x], %[b6]\n\t"
      "vpaddb %[b6], %[b6], %[b5]\n\t"
      "vpaddb %[b5], %[b5], %[b4]\n\t"
      // Rows 0-7 into t, 0 where x's top bit is set.
      QIRO_ROW("-128", "t") QIRO_ROW("-112", "u") QIRO_BLEND("b4", "u", "t")
      QIRO_ROW("-96", "u") QIRO_ROW("-80", "v") QIRO_BLEND("b4", "v", "u") QIRO_BLEND("b5", "u", "t")
      QIRO_ROW("-64", "u") QIRO_ROW("-48", "v") QIRO_BLEND("b4", "v", "u")
      QIRO_ROW("-32", "v") QIRO_ROW("-16", "w") QIRO_BLEND("b4", "w", "v") QIRO_BLEND("b5", "v", "u")
      QIRO_BLEND("b6", "u", "t")
      // Rows 8-15 into u, 0 where x's top bit is clear; b6 serves as a
      // row register and is made again afterwards.
      "vpxor %[top], %[x], %[x]\n\t"
      QIRO_ROW("0", "u") QIRO_ROW("16", "v") QIRO_BLEND("b4", "v", "u")
      QIRO_ROW("32", "v") QIRO_ROW("48", "w") QIRO_BLEND("b4", "w", "v") QIRO_BLEND("b5", "v", "u")
      QIRO_ROW("64", "v") QIRO_ROW("80", "w") QIRO_BLEND("b4", "w", "v")
      QIRO_ROW("96", "w") QIRO_ROW("112", "b6") QIRO_BLEND("b4", "b6", "w") QIRO_BLEND("b5", "w", "v")
      "vpaddb %[x], %[x], %[b6]\n\t"
      QIRO_BLEND("b6", "v", "u")
      "vpor %[u], %[t], %[x]"
      : [x] "+x"(x), [b4] "=&x"(b4), [b5] "=&x"(b5), [b6] "=&x"(b6), [t] "=&x"(t), [u] "=&x"(u),
        [v] "=&x"(v), [w] "=&x"(w)
      : [p] "r"(c + 128), [top] "m"(TOP_BITS), "m"(*reinterpret_cast<const std::uint8_t(*)[256]>(c)));
  return x;
}

#undef QIRO_ROW
#undef QIRO_BLEND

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
// every pixel, so it needs curve k alone, and only if k is among the planes.
// between(k) runs after plane k's lookup, in the source, where its work
// overlaps the next plane's.
template <class Planes, class Between = NoScalarWork>
QIRO_AVX2 inline void map_block(const std::uint8_t* const (&c)[4], Planes planes, __m256i (&v)[4],
                                Between between = {}) {
#pragma GCC unroll 4
  for (unsigned j = 0; j < 4; ++j) v[j] = transpose_lane_bytes(v[j]);
  transpose_dwords(v);
#pragma GCC unroll 4
  for (unsigned k = 0; k < 4; ++k) {
    if (planes.has(k)) v[k] = lookup(c[k], v[k]);
    between(k);
  }
  transpose_dwords(v);
#pragma GCC unroll 4
  for (unsigned j = 0; j < 4; ++j) v[j] = transpose_lane_bytes(v[j]);
}

constexpr unsigned VECTOR_PIXELS = 8;
constexpr unsigned BLOCK_PIXELS = 4 * VECTOR_PIXELS;
// Bytes ahead of the block being mapped, for each kernel (0: none): of 0,
// 512, 1024, 2048, 4096 and 8192, the fastest at 1920x1080 and 3840x2160
// with four curves and with alpha the identity, on AMD Zen 3 (README.md).
constexpr std::size_t AVX2_PREFETCH_BYTES = 2048;
constexpr std::size_t HYBRID_PREFETCH_BYTES = 1024;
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

template <std::size_t Distance>
QIRO_AVX2 inline void prefetch_block(const std::uint8_t* p, unsigned bytes) {
  if constexpr (Distance != 0)
    for (unsigned b = 0; b < bytes; b += 64)
      _mm_prefetch(static_cast<const char*>(prefetch_address(p, Distance + b)), _MM_HINT_T0);
}

// 64-byte aligned copies of the curves: a Lua userdata is 8-byte aligned,
// and then one row load in four would cross a cache line.
struct AlignedCurves {
  alignas(64) std::uint8_t byte[4][256];
};

template <class Planes>
QIRO_AVX2 inline void copy_curves(AlignedCurves& a, const std::uint8_t* (&c)[4], Planes planes) {
  for (unsigned k = 0; k < 4; ++k)
    if (planes.has(k)) {
      std::memcpy(a.byte[k], c[k], 256);
      c[k] = a.byte[k];
    }
}

// The scalar loop up to the first 32-byte boundary (at most 7 pixels), so
// that no 32-byte pixel access crosses a cache line.
inline void align_pixels(std::uint8_t*& p, std::uint32_t& n, const PixelCurves& curves) {
  std::uint32_t head = ((0u - reinterpret_cast<std::uintptr_t>(p)) & 31u) / 4;
  if (head > n) head = n;
  map_pixels_scalar(p, head, curves, ALL_PLANES);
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
template <class Planes>
QIRO_AVX2 inline void map_blocks(const std::uint8_t* const (&c)[4], Planes planes, std::uint8_t* p,
                                 std::uint32_t n, const PixelCurves& curves) {
  for (; n >= BLOCK_PIXELS; n -= BLOCK_PIXELS, p += 4 * BLOCK_PIXELS) {
    __m256i v[4];
    prefetch_block<AVX2_PREFETCH_BYTES>(p, 4 * BLOCK_PIXELS);
#pragma GCC unroll 4
    for (unsigned j = 0; j < 4; ++j) v[j] = _mm256_loadu_si256(static_cast<const __m256i*>(vector_address(p, j)));
    map_block(c, planes, v);
#pragma GCC unroll 4
    for (unsigned j = 0; j < 4; ++j) _mm256_storeu_si256(static_cast<__m256i*>(vector_address(p, j)), v[j]);
  }
  if (n < AVX2_MIN_COUNT) {
    map_pixels_scalar(p, n, curves, ALL_PLANES);
  } else {
    // Lane i of vector j holds pixel 8j + i; only those below n are touched.
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i v[4], live[4];
#pragma GCC unroll 4
    for (unsigned j = 0; j < 4; ++j) {
      live[j] = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(n) - static_cast<int>(8 * j)), lane);
      v[j] = _mm256_maskload_epi32(static_cast<const int*>(vector_address(p, j)), live[j]);
    }
    map_block(c, planes, v);
#pragma GCC unroll 4
    for (unsigned j = 0; j < 4; ++j) _mm256_maskstore_epi32(static_cast<int*>(vector_address(p, j)), live[j], v[j]);
  }
}

// Plane k's share of the hybrid block's scalar pixels. Neither a template
// nor in the lambda that calls it: there, GCC at -O0 warns that it ignores
// the unroll. Inlined, alpha_kept is a constant for the known plane sets.
inline void map_scalar_share(const WordTables& t, std::uint8_t* scalar, unsigned k, bool alpha_kept) {
#pragma GCC unroll 16
  for (unsigned i = k * HYBRID_SCALAR_PIXELS / 4; i < (k + 1) * HYBRID_SCALAR_PIXELS / 4; ++i) {
    // With alpha kept, three loads as in the portable kernel; other sets
    // look every byte up (the tables of identity curves hold the identity).
    const std::uint32_t w = load_word(scalar + 4 * i);
    store_word(scalar + 4 * i, alpha_kept ? map_planes<ALPHA_KEPT>(t, w) : map_planes<ALL_PLANES>(t, w));
  }
}

// Inlined into the entry points: one call, as before the planes were known.
#define QIRO_INLINE __attribute__((always_inline)) inline

template <class Planes>
QIRO_AVX2 QIRO_INLINE void map_avx2(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves,
                                    Planes planes) {
  const std::uint8_t* c[4] = {curves.curve[0], curves.curve[1], curves.curve[2], curves.curve[3]};
  std::uint8_t* p = pixels;
  std::uint32_t n = count;
  AlignedCurves aligned;
  if (n >= ALIGN_MIN_COUNT) {
    // 5% faster at 1920x1080 through Lua.
    copy_curves(aligned, c, planes);
    align_pixels(p, n, curves);
  }
  map_blocks(c, planes, p, n, curves);
}

template <class Planes>
QIRO_AVX2 QIRO_INLINE void map_hybrid(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves,
                                      Planes planes) {
  const std::uint8_t* c[4] = {curves.curve[0], curves.curve[1], curves.curve[2], curves.curve[3]};
  std::uint8_t* p = pixels;
  std::uint32_t n = count;
  AlignedCurves aligned;
  copy_curves(aligned, c, planes);
  // The word tables look up every plane (those of identity curves hold the
  // identity).
  WordTables t;
  fill_word_tables(t, c);
  align_pixels(p, n, curves);
  for (; n >= HYBRID_BLOCK_PIXELS; n -= HYBRID_BLOCK_PIXELS, p += 4 * HYBRID_BLOCK_PIXELS) {
    __m256i v[4];
    prefetch_block<HYBRID_PREFETCH_BYTES>(p, 4 * HYBRID_BLOCK_PIXELS);
#pragma GCC unroll 4
    for (unsigned j = 0; j < 4; ++j) v[j] = _mm256_loadu_si256(static_cast<const __m256i*>(vector_address(p, j)));
    std::uint8_t* const scalar = p + 4 * BLOCK_PIXELS;
    map_block(c, planes, v, [&](unsigned k) { map_scalar_share(t, scalar, k, !planes.has(3)); });
#pragma GCC unroll 4
    for (unsigned j = 0; j < 4; ++j) _mm256_storeu_si256(static_cast<__m256i*>(vector_address(p, j)), v[j]);
  }
  map_blocks(c, planes, p, n, curves);
}

}  // namespace

// One loop for all four planes, one for alpha kept, one for the rest.
QIRO_AVX2 QIRO_ALIGN_STACK void map_pixels_avx2(std::uint8_t* pixels, std::uint32_t count,
                                                const PixelCurves& curves, unsigned planes) {
  if (planes == ALL_PLANES)
    map_avx2(pixels, count, curves, PlaneSet<ALL_PLANES>{});
  else if (planes == ALPHA_KEPT)
    map_avx2(pixels, count, curves, PlaneSet<ALPHA_KEPT>{});
  else
    map_avx2(pixels, count, curves, PlaneSet<0>{planes});
}

QIRO_AVX2 QIRO_ALIGN_STACK void map_pixels_avx2_hybrid(std::uint8_t* pixels, std::uint32_t count,
                                                       const PixelCurves& curves, unsigned planes) {
  if (planes == ALL_PLANES)
    map_hybrid(pixels, count, curves, PlaneSet<ALL_PLANES>{});
  else if (planes == ALPHA_KEPT)
    map_hybrid(pixels, count, curves, PlaneSet<ALPHA_KEPT>{});
  else
    map_hybrid(pixels, count, curves, PlaneSet<0>{planes});
}

#undef QIRO_INLINE

}  // namespace qiro
