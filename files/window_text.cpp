#include "files/window_text.h"

#include "files/message_box.h"
#include "files/core/utf16.h"

namespace qiro {

bool set_window_text(HWND window, const std::string& text) {
  return SetWindowTextW(window, to_utf16(text).c_str()) != 0;
}

std::string window_text(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  const int n = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  return to_utf8(std::wstring_view(text.data(), n > 0 ? static_cast<std::size_t>(n) : 0));
}

std::string combo_item_text(HWND combo, int index) {
  const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT n = SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  return to_utf8(std::wstring_view(text.data(), n > 0 ? static_cast<std::size_t>(n) : 0));
}

int message_box(HWND owner, const std::string& text, const std::string& title, UINT style) {
  return MessageBoxW(owner, to_utf16(text).c_str(), to_utf16(title).c_str(), style);
}

void show_message(const std::string& text, const std::string& title, MessageKind kind) {
  message_box(nullptr, text, title, MB_OK | (kind == MessageKind::information ? MB_ICONINFORMATION : MB_ICONERROR));
}

bool ask_yes_no(const std::string& text, const std::string& title) {
  return message_box(nullptr, text, title, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

int draw_text(HDC dc, const std::string& text, RECT* r, UINT format) {
  return DrawTextW(dc, to_utf16(text).c_str(), -1, r, format);
}

HFONT create_font(int height, const std::string& face) {
  return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, to_utf16(face).c_str());
}

}  // namespace qiro
