// Pictures in and out through the platform's own imaging (WIC): 32-bit
// BGRA pixels, top row first, the layout set_tonecurve maps.
#ifndef QIRO_IMAGE_IMAGE_IO_H
#define QIRO_IMAGE_IMAGE_IO_H

#include <cstdint>
#include <string>
#include <vector>

namespace preview {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;  // width * height * 4 bytes
};

// Paths are ANSI strings, as everywhere else in the preview.
// The most pixels a picture may have: the preview holds three copies of it
// in a 32-bit process.
constexpr unsigned long long MAX_PICTURE_PIXELS = 40'000'000;

// Any format WIC decodes (PNG, BMP, JPEG, ...). Returns false with a reason
// on failure; may throw std::bad_alloc.
bool load_image(const std::string& path, Image& out, std::string& error);
// Writes a PNG. Returns false on failure.
bool save_png(const std::string& path, const Image& image);

// A built-in test picture: hue bands over a grey ramp.
Image test_picture(int width, int height);

}  // namespace preview

#endif
