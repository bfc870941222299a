// Loading and saving one curve as a .tcdata file through the wide file
// dialogs, so any file name works. The 32-bit face keeps its own ANSI form.
#ifndef QIRO_HOST2_CURVE_FILE_DIALOGS_H
#define QIRO_HOST2_CURVE_FILE_DIALOGS_H

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace qiro::host2 {

// Asks for a file and reads up to its first 256 bytes into `bytes`, their
// number into `count` (a shorter file replaces as many leading entries as
// it holds). True when a file was read; the caller writes the curve.
bool load_curve_dialog(HWND owner, std::uint8_t* bytes, std::size_t* count);

// Asks for a file name and writes curve `index` (256 bytes) to it; the file
// is replaced whole or left as it was.
bool save_curve_dialog(HWND owner, std::int32_t index);

}  // namespace qiro::host2

#endif
