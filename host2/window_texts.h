// The 64-bit face's texts, as UTF-16 for the wide calls (the source is UTF-8).
#ifndef QIRO_HOST2_WINDOW_TEXTS_H
#define QIRO_HOST2_WINDOW_TEXTS_H

namespace qiro::host2::texts {

inline constexpr wchar_t window_name[] = L"トーンカーブ";
inline constexpr wchar_t plugin_information[] = L"qiro_tonecurve: fifty tone curves drawn in a window, for scripts";
inline constexpr wchar_t number_label[] = L"番号";
inline constexpr const wchar_t* buttons[] = {
    L"トーンカーブを左右反転", L"トーンカーブを上下反転", L"トーンカーブを初期化",
    L"トーンカーブを読み込む", L"トーンカーブを保存",    L"元に戻す",
    L"やり直す",
};
// Description/pattern pairs, each ended by a NUL, the list by one more.
inline constexpr wchar_t file_filter[] = L"トーンカーブデータ(*.tcdata)\0*.tcdata\0すべてのファイル(*.*)\0*.*\0";
inline constexpr wchar_t load_title[] = L"トーンカーブデータを読み込む";
inline constexpr wchar_t save_title[] = L"トーンカーブデータを保存";
inline constexpr wchar_t default_extension[] = L"tcdata";

inline constexpr wchar_t window_class[] = L"Qiro ToneCurve Window 64";
inline constexpr wchar_t panel_class[] = L"Qiro ToneCurve Panel 64";

}  // namespace qiro::host2::texts

#endif
