// Answers the system's file dialogs and message boxes without a person: a
// thread timer, dispatched by the dialogs' own modal loops, looks for a
// visible, enabled window of class #32770 on this thread and carries out
// the next scripted step on it (file name into control 0x47C and OK, or
// Cancel, or Yes/No/OK on a message box). Anything unscripted is recorded
// as an error and dismissed, so an unattended run (the preview's scripted
// session, the tests) never hangs on a dialog.
#ifndef QIRO_DIALOG_DRIVER_DIALOG_DRIVER_H
#define QIRO_DIALOG_DRIVER_DIALOG_DRIVER_H

#include <windows.h>

#include <string>
#include <vector>

namespace qiro {

enum class DialogKind { file, yes_no, ok_only };

struct DialogStep {
  DialogKind kind;
  int button;        // IDOK, IDCANCEL, IDYES, IDNO
  // Typed into the file name field before IDOK: in the ANSI code page, as
  // the 32-bit module's own dialogs take names, or as UTF-8 through the wide
  // call, for the programs whose dialogs take any name.
  std::string path;
  bool utf8 = false;
};

// What a dialog looked like when a step acted on it.
struct DialogSeen {
  DialogKind kind;
  HWND owner;
  std::string title;                // as the system shows it, UTF-8
  std::vector<std::string> filter;  // the file type list as shown
  int filter_selected = -1;
};

class DialogDriver {
 public:
  void arm(std::vector<DialogStep> steps);
  // Stops watching; the steps not carried out and the errors, empty if none.
  std::string disarm();
  const std::vector<DialogSeen>& seen() const { return seen_; }

 private:
  static void CALLBACK on_timer(HWND, UINT, UINT_PTR, DWORD);
  void poll();

  std::vector<DialogStep> steps_;
  size_t next_ = 0;
  std::vector<DialogSeen> seen_;
  std::string errors_;
  UINT_PTR timer_ = 0;
};

extern DialogDriver dialogs;

}  // namespace qiro

#endif
