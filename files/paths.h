// Paths as the programs hold them: UTF-8 strings. Since no byte of a UTF-8
// sequence is 0x5C or 0x2F, splitting at those bytes is exact, unlike in
// the ANSI code page. On Windows '\' and '/' separate names (and ':' ends a
// drive); elsewhere '/'.
#ifndef QIRO_FILES_PATHS_H
#define QIRO_FILES_PATHS_H

#include <string>
#include <string_view>

namespace qiro {

// The folder part: everything before the last name, without the separator
// that ends it unless that is a root ("/", "C:\", "C:"). Empty when the path
// is a bare name.
std::string folder_of(std::string_view path);

// The last name: everything after the last separator.
std::string name_of(std::string_view path);

// `name` inside `folder`, with one separator between them; `name` alone
// when `folder` is empty.
std::string join_path(std::string_view folder, std::string_view name);

// The last name's extension: from its last '.' on, the dot included
// ("look.cube" gives ".cube", ".cube" too); empty when it has no dot.
std::string extension_of(std::string_view path);
// The last name without its extension.
std::string stem_of(std::string_view path);
// Whether the two are equal when ASCII letters are compared as Windows
// compares names, without case; other bytes must be equal.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);
// Whether the last name's extension is `extension` (with its dot), in any case.
bool has_extension(std::string_view path, std::string_view extension);

}  // namespace qiro

#endif
