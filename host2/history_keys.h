// The window's keys for its history, while the panel has the keyboard:
// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo. Every other key is the
// host's, and so is a key with Alt (Ctrl+Alt is AltGr on many layouts).
// The character a history key makes (Ctrl+Z is 0x1A) stays here too.
#ifndef QIRO_HOST2_HISTORY_KEYS_H
#define QIRO_HOST2_HISTORY_KEYS_H

namespace qiro::host2 {

enum class HistoryKey { none, undo, redo };

class HistoryKeys {
 public:
  // A key went down (a virtual-key code); what it asks of the history.
  HistoryKey key_down(unsigned key, bool ctrl, bool shift, bool alt) {
    HistoryKey asked = HistoryKey::none;
    if (ctrl && !alt && key == 'Z') asked = shift ? HistoryKey::redo : HistoryKey::undo;
    if (ctrl && !alt && !shift && key == 'Y') asked = HistoryKey::redo;
    ours_pending_ = asked != HistoryKey::none;
    return asked;
  }
  // A character arrived: true when it is the one a history key made.
  bool take_char() {
    const bool ours = ours_pending_;
    ours_pending_ = false;
    return ours;
  }

 private:
  bool ours_pending_ = false;
};

}  // namespace qiro::host2

#endif
