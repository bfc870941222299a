// The one seam between the programs' UTF-8 strings and Windows' UTF-16
// calls: every path and text passed to a wide-character function goes
// through here, so no path is ever read in the ANSI code page.
#ifndef QIRO_FILES_UTF16_H
#define QIRO_FILES_UTF16_H

#ifdef _WIN32

#include <string>
#include <string_view>
#include <vector>

namespace qiro {

// Ill-formed UTF-8 (or UTF-16) becomes U+FFFD, so it names no real file.
std::wstring to_utf16(std::string_view utf8);
std::string to_utf8(std::wstring_view utf16);

// Text in a Windows code page (932: Shift_JIS as the host reads it) as
// UTF-8, and back. The way back is false when a character has no code in
// that page: nothing is replaced by a look-alike.
std::string code_page_to_utf8(unsigned code_page, std::string_view bytes);
bool utf8_to_code_page(unsigned code_page, std::string_view utf8, std::string* bytes);

// The program's arguments after its own name, from the wide command line:
// argv of main() holds them in the ANSI code page, which loses every
// character outside it.
std::vector<std::string> utf8_arguments();

}  // namespace qiro

#endif

#endif
