// A library loaded from exactly the file a UTF-8 path names.
#ifndef QIRO_FILES_LOAD_LIBRARY_H
#define QIRO_FILES_LOAD_LIBRARY_H

#ifdef _WIN32
#include <windows.h>

#include <string>

namespace qiro {

// LoadLibraryW of the path; null on failure, with GetLastError's reason.
HMODULE load_library(const std::string& path);

}  // namespace qiro

#endif
#endif
