// PointerButton: turns an on-screen button into a hold-to-fire trigger. The button's
// pointer press and release (the "OnPointerDown" / "OnPointerUp" messages its UiButton
// sends) set and clear MoveForward; while it is set the launcher fires one bullet per
// rendered frame, so the rate follows the frame rate.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rw {

class RocketLauncher;

class PointerButton : public Behaviour {
 public:
  // ---- Fields, in declared order ----
  bool MoveForward = false;  // the button is held
  Ref<RocketLauncher> rl;

  void OnPointerDown() { MoveForward = true; }
  void OnPointerUp() { MoveForward = false; }
  void onFrame() override;

 private:
  // One warning per press when there is no launcher, not one per frame.
  bool warnedNoLauncher_ = false;
};

}  // namespace rw
