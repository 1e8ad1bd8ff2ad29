#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace qm {
class SpriteRenderer;
}

namespace quill {

// A round's tutorial gesture: a hand that appears, swipes by `offset` (in its parent's space)
// the way the player should swipe, fades and starts again, until the round hides it.
class SwipeHint : public qm::Component {
 public:
  qm::ObjectRef<qm::SpriteRenderer> sr;  // faded in and out; its own renderer when unset
  qm::Vec2 offset{1, 0};
  float duration = 0.8f;  // the swipe itself
  float pause = 0.6f;     // hidden between two swipes

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  static constexpr float FadeTime = 0.2f;

 private:
  void Place(float t);
  qm::Vec3 start{};
  float clock = 0;
};

}  // namespace quill
