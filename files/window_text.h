// Text for windows, message boxes and drawing, given as UTF-8: the one place
// where the programs hand text to the wide-character window calls, so every
// character shows whatever the ANSI code page.
#ifndef QIRO_FILES_WINDOW_TEXT_H
#define QIRO_FILES_WINDOW_TEXT_H

#ifdef _WIN32
#include <windows.h>

#include <string>

namespace qiro {

bool set_window_text(HWND window, const std::string& text);
std::string window_text(HWND window);
// Item `index` of a combo box's list; empty when there is none.
std::string combo_item_text(HWND combo, int index);
// MessageBoxW's answer (IDYES, IDOK, ...).
int message_box(HWND owner, const std::string& text, const std::string& title, UINT style);
// DrawTextW of the text into `r` with DrawText's format flags.
int draw_text(HDC dc, const std::string& text, RECT* r, UINT format);
// A plain, antialiased sans-serif font of that face; `height` as CreateFont
// takes it (negative: the characters' height in pixels). Null on failure.
HFONT create_font(int height, const std::string& face);

}  // namespace qiro

#endif
#endif
