/*
 * Maps four-byte pixels in place, each byte through the curve for its position; map_pixels passes
 * straight to the reference loop.
 */
#include "tone_map.h"

namespace qiro {

void map_pixels_reference(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves) {
  // Going from last pixel to first decides the result when a curve overlaps the buffer; a count of
  // 0 does nothing.
  for (std::uint32_t i = count; i-- > 0;) {
    std::uint8_t* p = pixels + 4u * i;
    const std::uint8_t b0 = p[0], b1 = p[1], b2 = p[2], b3 = p[3];
    const std::uint8_t n0 = curves.curve[0][b0];
    const std::uint8_t n1 = curves.curve[1][b1];
    const std::uint8_t n2 = curves.curve[2][b2];
    const std::uint8_t n3 = curves.curve[3][b3];
    p[0] = n0; p[1] = n1; p[2] = n2; p[3] = n3;
  }
}

void map_pixels(std::uint8_t* pixels, std::uint32_t count, const PixelCurves& curves) {
  map_pixels_reference(pixels, count, curves);
}

}  // namespace qiro
