#include "picture/picture.h"

#include <cstddef>

namespace qiro {

Image test_picture(int width, int height) {
  Image img;
  img.width = width;
  img.height = height;
  img.bgra.resize(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &img.bgra[(static_cast<std::size_t>(y) * width + x) * 4];
      const int ramp = x * 255 / (width - 1);
      if (y < height / 2) {
        // Hue bands: six segments of a colour wheel, full brightness.
        const int h = x * 6 * 256 / width;
        const int seg = h / 256, f = h % 256;
        int r = 0, g = 0, b = 0;
        switch (seg) {
          case 0: r = 255; g = f; break;
          case 1: r = 255 - f; g = 255; break;
          case 2: g = 255; b = f; break;
          case 3: g = 255 - f; b = 255; break;
          case 4: r = f; b = 255; break;
          default: r = 255; b = 255 - f; break;
        }
        // Darken toward the middle row so the picture has shadows too.
        const int shade = 255 - (y * 255 / (height / 2)) / 2;
        p[0] = static_cast<std::uint8_t>(b * shade / 255);
        p[1] = static_cast<std::uint8_t>(g * shade / 255);
        p[2] = static_cast<std::uint8_t>(r * shade / 255);
      } else {
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(ramp);
      }
      p[3] = 255;
    }
  }
  return img;
}

}  // namespace qiro
