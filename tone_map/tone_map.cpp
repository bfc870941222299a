#include "tone_map/tone_map_paths.h"

#include <cstddef>

#include "tone_map/cpu_features.h"
#include "tone_map/tone_map_kernels.h"

namespace qiro {

namespace {

// Below these counts the scalar loop is as fast or faster (benchmarked from
// 1 to 1024 pixels): the vector paths first load or broadcast their curves,
// the portable path fills 4 KB of tables.
constexpr std::uint32_t AVX512VBMI_MIN_COUNT = 16;
constexpr std::uint32_t PORTABLE_MIN_COUNT = 1024;
constexpr std::uint32_t SMALLEST_MIN_COUNT = AVX512VBMI_MIN_COUNT;
static_assert(SMALLEST_MIN_COUNT <= AVX2_MIN_COUNT && SMALLEST_MIN_COUNT <= PORTABLE_MIN_COUNT);

std::uint32_t min_count(MapPath path) {
  switch (path) {
    case MapPath::portable: return PORTABLE_MIN_COUNT;
    case MapPath::avx2: return AVX2_MIN_COUNT;  // tone_map_kernels.h
    case MapPath::avx512vbmi: return AVX512VBMI_MIN_COUNT;
    case MapPath::reference:
    case MapPath::scalar: break;
  }
  return 0;
}

}  // namespace

void run_path(MapPath path, std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves) {
  switch (path) {
    case MapPath::scalar: map_pixels_scalar(pixels, count, curves); return;
    case MapPath::portable: map_pixels_portable(pixels, count, curves); return;
    case MapPath::avx2: map_pixels_avx2(pixels, count, curves); return;
    case MapPath::avx512vbmi: map_pixels_avx512vbmi(pixels, count, curves); return;
    case MapPath::reference: break;
  }
  map_pixels_reference(pixels, count, curves);
}

bool path_runs_here(MapPath path) {
  const CpuFeatures f = cpu_features();
  switch (path) {
    case MapPath::avx2: return f.avx2;
    case MapPath::avx512vbmi: return f.avx512vbmi;
    case MapPath::reference:
    case MapPath::scalar:
    case MapPath::portable: break;
  }
  return true;
}

MapPath choose_path(const CpuFeatures& features) {
  if (features.avx512vbmi) return MapPath::avx512vbmi;
  if (features.avx2) return MapPath::avx2;
  return MapPath::portable;
}

// The CPU's answers are kept after the first call, so this is decided once.
MapPath dispatched_path() { return choose_path(cpu_features()); }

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
  const MapPath path = dispatched_path();
  if (count < min_count(path))
    map_pixels_scalar(pixels, count, curves);
  else
    run_path(path, pixels, count, curves);
}

}  // namespace qiro
