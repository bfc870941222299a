// The 64-bit face's texts, as UTF-16 for the wide calls (the source is UTF-8).
// The window shows each one through translated() (host_handles.h), so the
// host's language file can give it in the user's language; TRANSLATED_TEXTS
// lists them for the language file's test.
#ifndef QIRO_HOST2_WINDOW_TEXTS_H
#define QIRO_HOST2_WINDOW_TEXTS_H

namespace qiro::host2::texts {

inline constexpr wchar_t window_name[] = L"トーンカーブ";
inline constexpr wchar_t plugin_information[] =
    L"qiro_tonecurve: fifty tone curves drawn in a window, for filter effects and scripts";
inline constexpr wchar_t number_label[] = L"番号";
inline constexpr const wchar_t* buttons[] = {
    L"トーンカーブを左右反転", L"トーンカーブを上下反転", L"トーンカーブを初期化",
    L"トーンカーブを読み込む", L"トーンカーブを保存",    L"元に戻す",
    L"やり直す",
};
// The file dialogs' types: a description and its pattern.
struct FileType {
  const wchar_t* description;
  const wchar_t* pattern;
};
inline constexpr FileType file_types[2] = {{L"トーンカーブデータ(*.tcdata)", L"*.tcdata"},
                                           {L"すべてのファイル(*.*)", L"*.*"}};
inline constexpr wchar_t load_title[] = L"トーンカーブデータを読み込む";
inline constexpr wchar_t save_title[] = L"トーンカーブデータを保存";
inline constexpr wchar_t default_extension[] = L"tcdata";

inline constexpr const wchar_t* TRANSLATED_TEXTS[] = {
    window_name, number_label, buttons[0], buttons[1], buttons[2], buttons[3], buttons[4], buttons[5], buttons[6],
    file_types[0].description, file_types[1].description, load_title, save_title,
};

inline constexpr wchar_t window_class[] = L"Qiro ToneCurve Window 64";
inline constexpr wchar_t panel_class[] = L"Qiro ToneCurve Panel 64";

}  // namespace qiro::host2::texts

#endif
