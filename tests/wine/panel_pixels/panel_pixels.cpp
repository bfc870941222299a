#include "tests/wine/panel_pixels/panel_pixels.h"

#include <cstring>

#include "image/bitmap_header.h"

namespace standin {

PanelPixels read_panel(HWND panel) {
  PanelPixels out;
  HDC dc = GetDC(panel);
  if (!dc) return out;
  const BITMAPINFO bi = qiro::top_down_bgra_header(PanelPixels::width, PanelPixels::height);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC mem = CreateCompatibleDC(dc);
  if (dib && mem && bits) {
    HGDIOBJ old = SelectObject(mem, dib);
    if (BitBlt(mem, 0, 0, PanelPixels::width, PanelPixels::height, dc, 0, 0, SRCCOPY)) {
      GdiFlush();
      out.rgb.resize(static_cast<size_t>(PanelPixels::width) * PanelPixels::height);
      const auto* p = static_cast<const std::uint32_t*>(bits);
      for (size_t i = 0; i < out.rgb.size(); ++i) out.rgb[i] = p[i] & 0xFFFFFFu;
    }
    SelectObject(mem, old);
  }
  if (mem) DeleteDC(mem);
  if (dib) DeleteObject(dib);
  ReleaseDC(panel, dc);
  return out;
}

PanelPixels render_bars(const std::uint8_t* curve, std::uint32_t bar) {
  PanelPixels out;
  out.rgb.resize(static_cast<size_t>(PanelPixels::width) * PanelPixels::height);
  for (int y = 0; y < PanelPixels::height; ++y)
    for (int x = 0; x < PanelPixels::width; ++x)
      out.rgb[static_cast<size_t>(y) * PanelPixels::width + x] =
          curve && y >= 255 - curve[x] ? bar : WHITE;
  return out;
}

std::string compare_bars(const PanelPixels& px, const std::uint8_t* curve, std::uint32_t bar) {
  if (!px.valid()) return "panel pixels could not be read";
  std::string report;
  int bad = 0;
  for (int x = 0; x < PanelPixels::width; ++x) {
    const int level = curve ? curve[x] : 0;
    for (int y = 0; y < PanelPixels::height; ++y) {
      const std::uint32_t want = y >= 255 - level ? bar : WHITE;
      const std::uint32_t got = px.at(x, y);
      if (got != want) {
        if (++bad <= 4) {
          char line[120];
          std::snprintf(line, sizeof line, "pixel (%d,%d) is %06X, want %06X (level %d); ", x, y,
                        static_cast<unsigned>(got), static_cast<unsigned>(want), level);
          report += line;
        }
        break;  // one report per column
      }
    }
  }
  if (bad) report += std::to_string(bad) + " columns differ";
  return report;
}

std::vector<Pixel> differing(const PanelPixels& a, const PanelPixels& b, bool* inverted_only) {
  std::vector<Pixel> out;
  if (inverted_only) *inverted_only = true;
  if (!a.valid() || !b.valid()) {
    if (inverted_only) *inverted_only = false;
    return out;
  }
  for (int y = 0; y < PanelPixels::height; ++y)
    for (int x = 0; x < PanelPixels::width; ++x)
      if (a.at(x, y) != b.at(x, y)) {
        out.push_back({x, y});
        if (inverted_only && (a.at(x, y) ^ 0xFFFFFFu) != b.at(x, y)) *inverted_only = false;
      }
  return out;
}

}  // namespace standin
