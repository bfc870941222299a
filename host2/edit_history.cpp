#include "host2/edit_history.h"

namespace qiro::host2 {

namespace {

constinit EditHistory history;  // no start-up code, no guard on first use

std::int32_t step(const ExclusiveBankAccess& hold, bool back) {
  const EditStep* s = back ? history.undo() : history.redo();
  if (!s) return -1;
  write_curve(hold, s->curve, back ? s->before : s->after, CURVE_SIZE);
  return s->curve;
}

}  // namespace

bool EditHistory::record(const EditStep& step) {
  if (std::memcmp(step.before, step.after, CURVE_SIZE) == 0) return false;
  count_ = done_;  // what was undone cannot be redone past a new edit
  if (count_ == CAPACITY) {
    first_ = (first_ + 1) % CAPACITY;
    --count_;
  }
  at(count_) = step;
  done_ = ++count_;
  return true;
}

const EditStep* EditHistory::undo() {
  if (done_ == 0) return nullptr;
  return &at(--done_);
}

const EditStep* EditHistory::redo() {
  if (done_ == count_) return nullptr;
  return &at(done_++);
}

EditHistory& window_history(const ExclusiveBankAccess&) { return history; }

std::int32_t undo_step(const ExclusiveBankAccess& hold) { return step(hold, true); }
std::int32_t redo_step(const ExclusiveBankAccess& hold) { return step(hold, false); }

}  // namespace qiro::host2
