// The system's own words for why a call failed, as one UTF-8 line.
#ifndef QIRO_FILES_SYSTEM_ERROR_H
#define QIRO_FILES_SYSTEM_ERROR_H

#include <string>

namespace qiro {

// For the error the last failed call left (GetLastError on Windows, errno
// elsewhere); read it before any other call can change it.
std::string last_system_error();

// For one error code of that kind.
std::string system_error_text(unsigned long code);

}  // namespace qiro

#endif
