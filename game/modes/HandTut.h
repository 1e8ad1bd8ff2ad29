#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace qm {
class Transform;
}

namespace quill {

// The tutorial hand that points at the next piece to touch. Its fingertip is the object's
// position; the drawn `hand` below it taps gently so that a still screen reads as "touch here".
class HandTut : public qm::Component {
 public:
  static inline HandTut* Instance = nullptr;

  qm::ObjectRef<qm::Transform> hand;
  float tapPeriod = 0.9f;  // seconds per tap
  float tapDepth = 0.12f;  // how far the hand draws back between taps, in world units

  // Shows the hand at `pos` in its parent's space.
  void SetUp(qm::Vec3 pos);
  void Hide();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float phase = 0;
};

}  // namespace quill
