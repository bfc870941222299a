// Pictures in and out through the platform's own imaging (WIC): 32-bit
// BGRA pixels, top row first, the layout set_tonecurve maps.
#ifndef QIRO_IMAGE_IMAGE_IO_H
#define QIRO_IMAGE_IMAGE_IO_H

#include <cstdint>
#include <string>
#include <vector>

#include "image/picture_format.h"

namespace preview {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;  // width * height * 4 bytes
};

// Paths are UTF-8.
// The most pixels a picture may have: the preview holds three copies of it
// in a 32-bit process.
constexpr unsigned long long MAX_PICTURE_PIXELS = 40'000'000;

// Any format WIC decodes (PNG, BMP, JPEG, ...). Returns false with a reason
// on failure; may throw std::bad_alloc.
bool load_image(const std::string& path, Image& out, std::string& error);
// The picture in the given format's bytes (JPEG and BMP without alpha).
// False with a reason on failure.
bool encode_picture(PictureFormat format, const Image& image, std::string& bytes, std::string& error);
// Encodes and writes the file whole: a new file beside it first, then moved
// over it, so a failure leaves what was there. False with a reason.
bool save_picture(const std::string& path, PictureFormat format, const Image& image, std::string& error);

// A built-in test picture: hue bands over a grey ramp.
Image test_picture(int width, int height);

}  // namespace preview

#endif
