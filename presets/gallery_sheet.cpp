// gallery_sheet: pictures of one size in a grid, each with a label below it,
// for the presets' gallery (tools/make-gallery.sh). The labels are drawn by
// the system's own text output, the pictures read and written through WIC.
//   gallery_sheet OUT.png COLUMNS PICTURE LABEL [PICTURE LABEL ...]
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "image/image_io.h"

namespace {

constexpr int kGap = 8;
constexpr int kLabelHeight = 22;
constexpr int kMaxColumns = 16;
constexpr int kBackground = 0xE0;  // light grey, so that a picture's white edge shows

std::wstring wide(const char* s) {
  const int n = MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
  std::wstring w(n > 1 ? static_cast<std::size_t>(n - 1) : 0, L'\0');
  if (n > 1) MultiByteToWideChar(CP_ACP, 0, s, -1, &w[0], n);
  return w;
}

int fail(const std::string& why) {
  std::fprintf(stderr, "gallery_sheet: %s\n", why.c_str());
  return 1;
}

// Draws the pictures and labels into a grey 32-bit top-down DIB; false when
// GDI refuses one of its objects.
bool compose(const std::vector<preview::Image>& tiles, const std::vector<std::wstring>& labels, int columns,
             preview::Image& sheet) {
  const int tw = tiles[0].width, th = tiles[0].height;
  const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
  sheet.width = kGap + columns * (tw + kGap);
  sheet.height = kGap + rows * (th + kLabelHeight + kGap);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = sheet.width;
  bi.bmiHeader.biHeight = -sheet.height;  // top row first, as preview::Image
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = dc ? CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  HFONT font = CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
  const bool ok = dc && bitmap && font;
  if (ok) {
    auto* out = static_cast<std::uint8_t*>(bits);
    const std::size_t stride = static_cast<std::size_t>(sheet.width) * 4;
    std::memset(out, kBackground, stride * sheet.height);
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    HGDIOBJ old_font = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    for (std::size_t t = 0; t < tiles.size(); ++t) {
      const int x = kGap + static_cast<int>(t) % columns * (tw + kGap);
      const int y = kGap + static_cast<int>(t) / columns * (th + kLabelHeight + kGap);
      for (int row = 0; row < th; ++row)
        std::memcpy(out + (y + row) * stride + x * 4, &tiles[t].bgra[static_cast<std::size_t>(row) * tw * 4],
                    static_cast<std::size_t>(tw) * 4);
      RECT r{x, y + th, x + tw, y + th + kLabelHeight};
      DrawTextW(dc, labels[t].c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    GdiFlush();
    sheet.bgra.assign(out, out + stride * sheet.height);
    for (std::size_t i = 3; i < sheet.bgra.size(); i += 4) sheet.bgra[i] = 0xFF;  // GDI text leaves alpha 0
    SelectObject(dc, old_font);
    SelectObject(dc, old_bitmap);
  }
  if (font) DeleteObject(font);
  if (bitmap) DeleteObject(bitmap);
  if (dc) DeleteDC(dc);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const int columns = argc > 2 ? std::atoi(argv[2]) : 0;
  if (argc < 5 || argc % 2 == 0 || columns < 1 || columns > kMaxColumns) {
    std::fprintf(stderr, "usage: gallery_sheet OUT.png COLUMNS PICTURE LABEL [PICTURE LABEL ...]\n");
    return 2;
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::vector<preview::Image> tiles;
  std::vector<std::wstring> labels;
  int rc = 0;
  for (int i = 3; i + 1 < argc && rc == 0; i += 2) {
    tiles.emplace_back();
    labels.push_back(wide(argv[i + 1]));
    std::string why;
    if (!preview::load_image(argv[i], tiles.back(), why))
      rc = fail(std::string("cannot read ") + argv[i] + ": " + why);
    else if (tiles.back().width != tiles[0].width || tiles.back().height != tiles[0].height)
      rc = fail(std::string(argv[i]) + " differs in size from " + argv[3]);
  }
  preview::Image sheet;
  if (rc == 0 && !compose(tiles, labels, columns, sheet)) rc = fail("the system refused a drawing object");
  std::string why;
  if (rc == 0 && !preview::save_picture(argv[1], preview::PictureFormat::png, sheet, why)) rc = fail(why);
  CoUninitialize();
  return rc;
}
