// The window's own edits, to step back and forth through: each step is one
// curve's 256 bytes before and after a stroke, a line, a button or a file
// load. The oldest steps go when the history is full; a new step forgets
// the ones undone before it.
#ifndef QIRO_HOST2_EDIT_HISTORY_H
#define QIRO_HOST2_EDIT_HISTORY_H

#include <cstdint>
#include <cstring>

#include "curves/curve_sizes.h"
#include "host2/bank_guard.h"

namespace qiro::host2 {

struct EditStep {
  std::int32_t curve = 0;
  std::uint8_t before[CURVE_SIZE] = {};
  std::uint8_t after[CURVE_SIZE] = {};
};

class EditHistory {
 public:
  static constexpr int CAPACITY = 128;

  // Keeps the step when it changed the curve; true when kept.
  bool record(const EditStep& step);
  // The step to take back (write its `before`), or null when none is left.
  const EditStep* undo();
  // The step to make again (write its `after`), or null when none is left.
  const EditStep* redo();
  void clear() {
    first_ = count_ = done_ = 0;
    ++starts_;
  }

  int undoable() const { return done_; }
  int redoable() const { return count_ - done_; }
  // Counts the clears: an edit begun before one belongs to no kept history.
  unsigned starts() const { return starts_; }

 private:
  EditStep& at(int i) { return steps_[(first_ + i) % CAPACITY]; }

  EditStep steps_[CAPACITY];
  int first_ = 0;  // where the oldest kept step lies in the ring
  int count_ = 0;  // steps kept, done or undone
  int done_ = 0;   // of them, the ones in effect
  unsigned starts_ = 0;
};

// The window's history. It holds curves of the bank and a project load (on
// whichever thread the host calls it) starts it anew, so it is the bank's
// state too and is reached only inside the exclusive hold.
EditHistory& window_history(const ExclusiveBankAccess&);

// Writes into the bank the curve before the last step (after the next one)
// and moves through the history; the curve written, or -1 when none was.
std::int32_t undo_step(const ExclusiveBankAccess& hold);
std::int32_t redo_step(const ExclusiveBankAccess& hold);

// Runs `write` (a write of curve `index` in the same hold) and keeps what it
// did as a step of the window's history; false when `index` is no curve.
template <typename Write>
bool write_step(const ExclusiveBankAccess& hold, std::int32_t index, Write&& write) {
  const std::uint8_t* curve = held_curve(hold, index);
  if (!curve) return false;
  EditStep step;
  step.curve = index;
  std::memcpy(step.before, curve, CURVE_SIZE);
  write();
  std::memcpy(step.after, curve, CURVE_SIZE);
  window_history(hold).record(step);
  return true;
}

}  // namespace qiro::host2

#endif
