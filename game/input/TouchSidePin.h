#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/flow/IHintCheckPoint.h"

namespace qm {
class Rigidbody2D;
class Transform;
}

namespace quill {

// A bar of the layout that slides between its two stops, one way on a tap and back on the
// next. It moves through its body so that it shoves whatever lies in its way.
class TouchSidePin : public qm::Component, public IHintCheckPoint {
 public:
  qm::ObjectRef<qm::Rigidbody2D> rb;
  std::vector<qm::ObjectRef<qm::Transform>> points;  // the two stops
  int count = 0;                                     // the stop it rests at or heads for
  float speed = 0.4f;                                // distance per frame
  std::vector<qm::ObjectRef<qm::GameObject>> objects;  // all must be gone before it may move
  bool isMoving = false;
  bool isDone = false;

  static constexpr float SoundVolume = 0.7f;
  static constexpr float Arrive = 0.01f;

  void Start() override;
  void OnPointerDown(const qm::PointerEventData& e) override;
  // A tap on the bar, or one forwarded to it through a listener in front of it.
  void Press();

  bool IsPassed() override { return isDone; }
  qm::Vec3 GetPos() override;

 private:
  bool IsBlocked() const;
  qm::Vec2 Stop(int index) const;
  qm::Routine DoMove();
};

}  // namespace quill
