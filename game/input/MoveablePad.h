#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace qm {
class BoxCollider2D;
class Rigidbody2D;
class Transform;
}

namespace quill {

// A pad the player drags along a fixed track between two ends; it pushes what it carries or
// meets, and never leaves the track.
class MoveablePad : public qm::Component {
 public:
  qm::ObjectRef<qm::Rigidbody2D> rb;
  qm::ObjectRef<qm::Transform> pointA;
  qm::ObjectRef<qm::Transform> pointB;
  qm::ObjectRef<qm::Transform> pad;  // the look, which takes the pad's authored turn
  qm::ObjectRef<qm::BoxCollider2D> touchBox;
  qm::Vec3 a{}, b{}, center{};
  float radius = 0;
  qm::Vec3 offset{};
  bool vertical = false;
  bool useY = false;
  bool isPressing = false;
  qm::Vec3 offsetTouch{};

  static constexpr float Follow = 0.5f;  // of the way to the finger, each frame

  void Start() override;
  void Update() override;
  void OnPointerDown(const qm::PointerEventData& e) override;
  void OnPointerUp(const qm::PointerEventData& e) override;
};

}  // namespace quill
