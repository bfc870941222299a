// The curve file dialogs' filter and titles as the exact Shift_JIS (code
// page 932) bytes.
// They go to the ANSI ("A") calls unchanged; each line's comment gives the
// text in readable form. Non-ASCII bytes are all written as \x escapes, two
// per character, so no escape can swallow a following character.
#ifndef QIRO_CURVES_CURVE_FILE_TEXTS_H
#define QIRO_CURVES_CURVE_FILE_TEXTS_H

namespace qiro::sjis {

// The file dialogs' filter: description/pattern pairs, each ended by a NUL,
// the list ended by one more NUL (the literal's own terminator).
inline constexpr char curve_file_filter[] =
    "\x83\x67\x81\x5b\x83\x93\x83\x4a\x81\x5b\x83\x75\x83\x66\x81\x5b\x83\x5e(*.tcdata)"  // トーンカーブデータ(*.tcdata)
    "\0*.tcdata\0"
    "\x82\xb7\x82\xd7\x82\xc4\x82\xcc\x83\x74\x83\x40\x83\x43\x83\x8b(*.*)"  // すべてのファイル(*.*)
    "\0*.*\0";
static_assert(sizeof(curve_file_filter) == (28 + 1) + (8 + 1) + (21 + 1) + (3 + 1) + 1,
              "two NUL-ended pairs and the closing NUL");

// The file dialogs' titles.
inline constexpr char load_title[] =  // トーンカーブデータを読み込む
    "\x83\x67\x81\x5b\x83\x93\x83\x4a\x81\x5b\x83\x75\x83\x66\x81\x5b\x83\x5e\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xde";
inline constexpr char save_title[] =  // トーンカーブデータを保存
    "\x83\x67\x81\x5b\x83\x93\x83\x4a\x81\x5b\x83\x75\x83\x66\x81\x5b\x83\x5e\x82\xf0\x95\xdb\x91\xb6";

}  // namespace qiro::sjis

#endif
