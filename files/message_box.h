// The system's message box for a program without a window, its texts UTF-8
// (through the wide-character calls, as window_text.h gives them).
#ifndef QIRO_FILES_MESSAGE_BOX_H
#define QIRO_FILES_MESSAGE_BOX_H

#ifdef _WIN32
#include <string>

namespace qiro {

enum class MessageKind { information, error };

void show_message(const std::string& text, const std::string& title, MessageKind kind);
// A question with Yes and No; true for Yes.
bool ask_yes_no(const std::string& text, const std::string& title);

}  // namespace qiro

#endif
#endif
