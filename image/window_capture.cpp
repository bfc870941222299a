#include "image/window_capture.h"

#include <cstddef>
#include <cstdint>

#include "image/bitmap_header.h"

namespace qiro {

namespace {

Image capture(HWND window, HDC screen, int width, int height) {
  Image img;
  img.width = width;
  img.height = height;
  const BITMAPINFO bi = top_down_bgra_header(img.width, img.height);
  void* bits = nullptr;
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, dib);
  BitBlt(mem, 0, 0, img.width, img.height, screen, 0, 0, SRCCOPY);
  GdiFlush();
  const std::size_t n = static_cast<std::size_t>(img.width) * img.height * 4;
  const auto* p = static_cast<const std::uint8_t*>(bits);
  if (p) img.bgra.assign(p, p + n);
  for (std::size_t i = 3; i < img.bgra.size(); i += 4) img.bgra[i] = 255;  // screen pixels carry no alpha
  SelectObject(mem, old);
  DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(window, screen);
  return img;
}

}  // namespace

Image capture_client(HWND window) {
  RECT rc;
  GetClientRect(window, &rc);
  return capture(window, GetDC(window), rc.right, rc.bottom);
}

Image capture_window(HWND window) {
  RECT rc;
  GetWindowRect(window, &rc);
  return capture(window, GetWindowDC(window), rc.right - rc.left, rc.bottom - rc.top);
}

}  // namespace qiro
