// The bitmap header for pictures as picture/picture.h holds them: 32-bit
// BGRA, top row first, for GDI's DIB calls.
#ifndef QIRO_IMAGE_BITMAP_HEADER_H
#define QIRO_IMAGE_BITMAP_HEADER_H

#include <windows.h>

namespace qiro {

inline BITMAPINFO top_down_bgra_header(int width, int height) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;  // negative: top row first
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  return bi;
}

}  // namespace qiro

#endif
