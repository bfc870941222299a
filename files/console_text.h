// Text for the user on standard output or error, whatever they are.
#ifndef QIRO_FILES_CONSOLE_TEXT_H
#define QIRO_FILES_CONSOLE_TEXT_H

#include <string_view>

namespace qiro {

enum class StdStream { out, err };

// Writes `utf8`: on a Windows console through WriteConsoleW, so every
// character shows whatever the console's code page; into a pipe or file
// (and everywhere off Windows) as the UTF-8 bytes themselves.
void write_text(StdStream stream, std::string_view utf8);

// Whether the program runs in a console made for it alone, which is how
// Windows starts a console program for a file dropped onto it: nobody reads
// that console (a shell keeps the console it lends). False elsewhere.
bool console_of_its_own();

}  // namespace qiro

#endif
