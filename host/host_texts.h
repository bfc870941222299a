// The texts of the filter face (its name, captions and the panel's class)
// as the exact Shift_JIS (code page 932) bytes.
// They go to the ANSI ("A") calls unchanged; each line's comment gives the
// text in readable form. Non-ASCII bytes are all written as \x escapes, two
// per character, so no escape can swallow a following character.
#ifndef QIRO_HOST_HOST_TEXTS_H
#define QIRO_HOST_HOST_TEXTS_H

namespace qiro::sjis {

// The filter's name and track bar caption.
inline constexpr char filter_name[] = "\x83\x67\x81\x5b\x83\x93\x83\x4a\x81\x5b\x83\x75";  // トーンカーブ
inline constexpr char track_number[] = "\x94\xd4\x8d\x86";                                // 番号

// The five button captions, in button order.
inline constexpr char button_flip_lr[] =  // トーンカーブを左右反転
    "\x83\x67\x81\x5b\x83\x93\x83\x4a\x81\x5b\x83\x75\x82\xf0\x8d\xb6\x89\x45\x94\xbd\x93\x5d";
inline constexpr char button_flip_ud[] =  // トーンカーブを上下反転
    "\x83\x67\x81\x5b\x83\x93\x83\x4a\x81\x5b\x83\x75\x82\xf0\x8f\xe3\x89\xba\x94\xbd\x93\x5d";
inline constexpr char button_reset[] =  // トーンカーブを初期化
    "\x83\x67\x81\x5b\x83\x93\x83\x4a\x81\x5b\x83\x75\x82\xf0\x8f\x89\x8a\xfa\x89\xbb";
inline constexpr char button_load[] =  // トーンカーブを読み込む
    "\x83\x67\x81\x5b\x83\x93\x83\x4a\x81\x5b\x83\x75\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xde";
inline constexpr char button_save[] =  // トーンカーブを保存
    "\x83\x67\x81\x5b\x83\x93\x83\x4a\x81\x5b\x83\x75\x82\xf0\x95\xdb\x91\xb6";

// The panel's window class name (plain ASCII).
inline constexpr char panel_class[] = "Qiro ToneCurve";

}  // namespace qiro::sjis

#endif
