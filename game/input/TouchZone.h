#pragma once
#include "engine/core/Component.h"

namespace quill {

// The whole screen as one touch surface: a press that no HUD control took counts, and the
// state stays readable by anyone polling it (the dig tool asks every frame).
class TouchZone : public qm::Component {
 public:
  static inline bool isPointerDown = false, isPointerUp = false, isPointerHold = false;

  void Update() override;
  void OnDisable() override;

  // Each returns its flag and clears it: one press is seen once.
  static bool GetTouchDown();
  static bool GetTouchUp();
  static bool GetTouch() { return isPointerHold; }
  // The press and release as the surface sees them.
  static void Press();
  static void Release();
};

}  // namespace quill
