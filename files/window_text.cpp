#include "files/window_text.h"

#include "files/utf16.h"

namespace qiro {

bool set_window_text(HWND window, const std::string& text) {
  return SetWindowTextW(window, to_utf16(text).c_str()) != 0;
}

int message_box(HWND owner, const std::string& text, const std::string& title, UINT style) {
  return MessageBoxW(owner, to_utf16(text).c_str(), to_utf16(title).c_str(), style);
}

int draw_text(HDC dc, const std::string& text, RECT* r, UINT format) {
  return DrawTextW(dc, to_utf16(text).c_str(), -1, r, format);
}

HFONT create_font(int height, const std::string& face) {
  return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, to_utf16(face).c_str());
}

}  // namespace qiro
