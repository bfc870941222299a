#include "tone_map/tone_map_paths.h"

#include <cstddef>

#include "tone_map/cpu_features.h"
#include "tone_map/tone_map_kernels.h"

namespace qiro {

namespace {

// The defining loop of map_pixels_reference, inlined where tiny buffers take it.
inline void reference_loop(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves) {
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

// Below these counts the reference loop is as fast or faster (benchmarked
// from 1 to 1024 pixels): the AVX-512 path first loads its 16 registers of
// curves, the portable path fills 4 KB of tables (break-even near 600
// pixels where we measured; 1024 leaves room for slower stores).
constexpr std::uint32_t AVX512VBMI_MIN_COUNT = 16;
constexpr std::uint32_t PORTABLE_MIN_COUNT = 1024;
constexpr std::uint32_t SMALLEST_MIN_COUNT = AVX512VBMI_MIN_COUNT;

std::uint32_t min_count(MapPath path) {
  switch (path) {
    case MapPath::portable: return PORTABLE_MIN_COUNT;
    case MapPath::avx512vbmi: return AVX512VBMI_MIN_COUNT;
    case MapPath::reference: break;
  }
  return 0;
}

}  // namespace

void run_path(MapPath path, std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves) {
  switch (path) {
    case MapPath::portable: map_pixels_portable(pixels, count, curves); return;
    case MapPath::avx512vbmi: map_pixels_avx512vbmi(pixels, count, curves); return;
    case MapPath::reference: break;
  }
  map_pixels_reference(pixels, count, curves);
}

bool path_runs_here(MapPath path) {
  return path != MapPath::avx512vbmi || cpu_has_avx512vbmi();
}

// The CPU's answers are kept after the first call, so this is decided once.
MapPath dispatched_path() { return cpu_has_avx512vbmi() ? MapPath::avx512vbmi : MapPath::portable; }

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
  reference_loop(pixels, count, curves);
}

void map_pixels(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves) {
  // The few pixels of a tiny buffer would not pay for even the checks below.
  if (count < SMALLEST_MIN_COUNT) {
    reference_loop(pixels, count, curves);
    return;
  }
  const MapPath path = dispatched_path();
  if (count < min_count(path) || curves_overlap_pixels(pixels, count, curves))
    map_pixels_reference(pixels, count, curves);
  else
    run_path(path, pixels, count, curves);
}

}  // namespace qiro
