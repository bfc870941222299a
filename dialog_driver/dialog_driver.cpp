#include "dialog_driver/dialog_driver.h"

#include "files/core/utf16.h"
#include "files/window_text.h"

namespace qiro {

DialogDriver dialogs;

namespace {

constexpr int FILE_NAME_FIELD = 0x47C;  // cmb13: the file name box
constexpr int FILE_TYPE_LIST = 0x470;   // cmb1: the file type list

struct Found {
  HWND dialog = nullptr;
};

BOOL CALLBACK find_dialog(HWND hwnd, LPARAM lparam) {
  char cls[16] = "";
  GetClassNameA(hwnd, cls, sizeof cls);
  if (lstrcmpA(cls, "#32770") == 0 && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
    reinterpret_cast<Found*>(lparam)->dialog = hwnd;
    return FALSE;
  }
  return TRUE;
}

DialogKind kind_of(HWND dlg) {
  if (GetDlgItem(dlg, FILE_NAME_FIELD)) return DialogKind::file;
  if (GetDlgItem(dlg, IDYES)) return DialogKind::yes_no;
  return DialogKind::ok_only;
}

const char* name_of(DialogKind k) {
  return k == DialogKind::file ? "file dialog" : k == DialogKind::yes_no ? "yes/no box" : "OK box";
}

void press(HWND dlg, int button) {
  PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dlg, button)));
}

DialogSeen describe(HWND dlg, DialogKind kind) {
  DialogSeen s{kind, GetWindow(dlg, GW_OWNER), window_text(dlg), {}, -1};
  if (HWND types = GetDlgItem(dlg, FILE_TYPE_LIST)) {
    const int n = static_cast<int>(SendMessageA(types, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n && i < 16; ++i) s.filter.push_back(combo_item_text(types, i));
    s.filter_selected = static_cast<int>(SendMessageA(types, CB_GETCURSEL, 0, 0));
  }
  return s;
}

}  // namespace

void DialogDriver::arm(std::vector<DialogStep> steps) {
  steps_ = std::move(steps);
  next_ = 0;
  seen_.clear();
  errors_.clear();
  timer_ = SetTimer(nullptr, 0, 25, &DialogDriver::on_timer);
}

std::string DialogDriver::disarm() {
  if (timer_) KillTimer(nullptr, timer_);
  timer_ = 0;
  std::string out = errors_;
  if (next_ < steps_.size())
    out += std::to_string(steps_.size() - next_) + " dialog steps not carried out (next: " +
           name_of(steps_[next_].kind) + "); ";
  return out;
}

void CALLBACK DialogDriver::on_timer(HWND, UINT, UINT_PTR, DWORD) { dialogs.poll(); }

void DialogDriver::poll() {
  Found found;
  EnumThreadWindows(GetCurrentThreadId(), find_dialog, reinterpret_cast<LPARAM>(&found));
  HWND dlg = found.dialog;
  if (!dlg) return;
  const DialogKind kind = kind_of(dlg);
  if (next_ >= steps_.size() || steps_[next_].kind != kind) {
    errors_ += std::string("unexpected ") + name_of(kind) + "; ";
    press(dlg, kind == DialogKind::file ? IDCANCEL : kind == DialogKind::yes_no ? IDNO : IDOK);
    return;
  }
  const DialogStep& step = steps_[next_++];
  seen_.push_back(describe(dlg, kind));
  if (kind == DialogKind::file && step.button == IDOK) {
    HWND field = GetDlgItem(dlg, FILE_NAME_FIELD);
    if (step.utf8)
      SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(to_utf16(step.path).c_str()));
    else
      SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(step.path.c_str()));
  }
  press(dlg, step.button);
}

}  // namespace qiro
