// A picture as every program here holds it: 32-bit BGRA pixels, top row
// first, the layout set_tonecurve maps.
#ifndef QIRO_PICTURE_PICTURE_H
#define QIRO_PICTURE_PICTURE_H

#include <cstdint>
#include <vector>

namespace qiro {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;  // width * height * 4 bytes
};

// The most pixels a picture may have: the preview holds three copies of it
// in a 32-bit process.
constexpr unsigned long long MAX_PICTURE_PIXELS = 40'000'000;

// A built-in test picture: hue bands over a grey ramp.
Image test_picture(int width, int height);

}  // namespace qiro

#endif
