// Maps 32-bit pixels in place through one curve per byte. No Lua in here, so
// the kernel can be tested and measured on its own.
#ifndef QIRO_TONE_MAP_TONE_MAP_H
#define QIRO_TONE_MAP_TONE_MAP_H

#include <cstdint>

namespace qiro {

// curve[k] maps byte k (bits 8k..8k+7) of each little-endian pixel word.
struct PixelCurves {
  const std::uint8_t* curve[4];
};

// The defining order: pixel count-1 down to 0, each word read whole, its four
// bytes looked up as read, the word written back. Exact even when a curve
// points into the pixels themselves.
void map_pixels_reference(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves);

// Same result as the reference for every input; the one set_tonecurve uses.
// Takes the reference when a curve overlaps the pixels, and a plain loop
// when the buffer is too small for a faster path's set-up to pay off.
void map_pixels(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves);

// True when any byte of any curve lies among the 4*count pixel bytes.
bool curves_overlap_pixels(const std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves);

}  // namespace qiro

#endif
