// gallery_sheet: pictures of one size in a grid, each with a label below it,
// for the presets' gallery (tools/make-gallery.sh). The labels are drawn by
// the system's own text output, the pictures read and written through WIC.
//   gallery_sheet OUT.png COLUMNS PICTURE LABEL [PICTURE LABEL ...]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/console_text.h"
#include "files/core/utf16.h"
#include "files/window_text.h"
#include "image/bitmap_header.h"
#include "image/image_io.h"

namespace {

constexpr int kGap = 8;
constexpr int kLabelHeight = 22;
constexpr int kMaxColumns = 16;
constexpr int kBackground = 0xE0;  // light grey, so that a picture's white edge shows

int fail(const std::string& why) {
  qiro::write_text(qiro::StdStream::err, "gallery_sheet: " + why + "\n");
  return 1;
}

// Draws the pictures and labels into a grey 32-bit top-down DIB; false when
// GDI refuses one of its objects.
bool compose(const std::vector<qiro::Image>& tiles, const std::vector<std::string>& labels, int columns,
             qiro::Image& sheet) {
  const int tw = tiles[0].width, th = tiles[0].height;
  const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
  sheet.width = kGap + columns * (tw + kGap);
  sheet.height = kGap + rows * (th + kLabelHeight + kGap);
  const BITMAPINFO bi = qiro::top_down_bgra_header(sheet.width, sheet.height);
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = dc ? CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  HFONT font = qiro::create_font(-14, "Tahoma");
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
      qiro::draw_text(dc, labels[t], &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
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

int main() {
  // Wide arguments, as UTF-8: labels and names outside the ANSI code page survive.
  const std::vector<std::string> args = qiro::utf8_arguments();
  const int n = static_cast<int>(args.size());
  const int columns = n > 1 ? std::atoi(args[1].c_str()) : 0;
  if (n < 4 || n % 2 == 1 || columns < 1 || columns > kMaxColumns) {
    std::fprintf(stderr, "usage: gallery_sheet OUT.png COLUMNS PICTURE LABEL [PICTURE LABEL ...]\n");
    return 2;
  }
  const qiro::ImagingSession imaging;
  std::vector<qiro::Image> tiles;
  std::vector<std::string> labels;
  int rc = 0;
  for (int i = 2; i + 1 < n && rc == 0; i += 2) {
    tiles.emplace_back();
    labels.push_back(args[i + 1]);
    std::string why;
    if (!qiro::load_image(args[i], tiles.back(), &why))
      rc = fail("cannot read " + args[i] + ": " + why);
    else if (tiles.back().width != tiles[0].width || tiles.back().height != tiles[0].height)
      rc = fail(args[i] + " differs in size from " + args[2]);
  }
  qiro::Image sheet;
  if (rc == 0 && !compose(tiles, labels, columns, sheet)) rc = fail("the system refused a drawing object");
  std::string why;
  if (rc == 0 && !qiro::save_picture(args[0], qiro::PictureFormat::png, sheet, &why)) rc = fail(why);
  return rc;
}
