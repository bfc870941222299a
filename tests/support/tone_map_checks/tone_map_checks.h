// Comparisons of a pixel-mapping function with map_pixels_reference, shared
// by the native tests and the 32-bit program run under Wine. Each returns an
// empty string when every case matched, else what the first mismatch was.
#ifndef QIRO_TESTS_TONE_MAP_CHECKS_H
#define QIRO_TESTS_TONE_MAP_CHECKS_H

#include <functional>
#include <string>

#include "tone_map/tone_map.h"

namespace qiro::test_support {

using MapFn = std::function<void(std::uint8_t*, std::uint32_t, const PixelCurves&)>;

// Random pixels and curves; counts around every vector width and block
// size, the pixels at every address modulo 32 (so every way of aligning
// them), guard bytes on both sides that must stay as they were. Curve k is
// the identity (a copy of its own) where bit k of identity_curves is set.
std::string random_buffers(const MapFn& map, unsigned identity_curves = 0);

// Every byte value at every byte position, through random, identity,
// inverting and constant (all zeros, as a bank never reset holds) curves,
// and identities with one entry changed, first, last or between (both
// halves of each curve get used).
std::string every_value(const MapFn& map);

// Curves that lie inside the pixels, straddle either end of them, or just
// touch them from outside, random or the identity as the pass begins; the
// pixels are big enough for any fast path.
std::string curves_in_pixels(const MapFn& map);

}  // namespace qiro::test_support

#endif
