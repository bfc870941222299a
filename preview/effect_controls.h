// The controls a host script's effect declares, as the host shows them for
// an object: a track bar with its caption and value per track and a check
// box, in a small window beside the picture.
#ifndef QIRO_PREVIEW_EFFECT_CONTROLS_H
#define QIRO_PREVIEW_EFFECT_CONTROLS_H

#include <windows.h>

#include <functional>

#include "anm/anm_script.h"

namespace qiro::preview {

class EffectControls {
 public:
  EffectControls() = default;
  EffectControls(const EffectControls&) = delete;
  EffectControls& operator=(const EffectControls&) = delete;

  // Shows the effect's controls at (x, y), owned by `owner`. Moving one
  // writes its value into `effect` and calls on_change.
  bool create(HWND owner, AnmEffect& effect, int x, int y, std::function<void()> on_change);
  void destroy();
  HWND window() const { return window_; }

 private:
  static LRESULT CALLBACK proc(HWND, UINT, WPARAM, LPARAM);
  void track_moved(HWND bar);
  void show_value(int k);

  HWND window_ = nullptr;
  HWND bars_[ANM_TRACKS] = {};
  HWND values_[ANM_TRACKS] = {};
  HWND check_ = nullptr;
  AnmEffect* effect_ = nullptr;
  std::function<void()> on_change_;
};

}  // namespace qiro::preview

#endif
