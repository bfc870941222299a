// The panel's client pixels as they are on screen, read back with one BitBlt
// from the panel's DC into a 32-bit DIB section.
#ifndef QIRO_TESTS_WINE_PANEL_PIXELS_H
#define QIRO_TESTS_WINE_PANEL_PIXELS_H

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t BLACK = 0x000000;
constexpr std::uint32_t GREY = 0xC0C0C0;

struct PanelPixels {
  static constexpr int width = 256;
  static constexpr int height = 255;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row-major from the top
  std::uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
  bool valid() const { return rgb.size() == static_cast<size_t>(width) * height; }
};

PanelPixels read_panel(HWND panel);

// The picture the panel should show for `curve` (null: no bars).
PanelPixels render_bars(const std::uint8_t* curve, std::uint32_t bar);

// Empty when every column x shows a bar exactly curve[x] rows high in `bar`
// with white above it; otherwise a description of the first mismatches.
// A null curve means no bars at all.
std::string compare_bars(const PanelPixels& px, const std::uint8_t* curve, std::uint32_t bar);

struct Pixel {
  int x, y;
  bool operator<(const Pixel& o) const { return y != o.y ? y < o.y : x < o.x; }
  bool operator==(const Pixel& o) const { return x == o.x && y == o.y; }
};

// Pixels that differ between two pictures; `inverted_only` is cleared when a
// differing pixel is not the exact inversion of the other.
std::vector<Pixel> differing(const PanelPixels& a, const PanelPixels& b, bool* inverted_only);

}  // namespace standin

#endif
