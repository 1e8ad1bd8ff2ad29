#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/reflect/Assets.h"
#include "game/flow/IHintCheckPoint.h"

namespace qm {
class Rigidbody2D;
class Transform;
}

namespace quill {

class Pin;

// A pin of the layout: the player swipes along its pull direction (its up axis) or taps it,
// and its body slides out to `to` and flies off, letting go of whatever it held. A slide that
// meets another pin jams: the pin shakes and slides back to `from`.
class TouchPin : public qm::Component, public IHintCheckPoint {
 public:
  // Authored.
  qm::ObjectRef<qm::Rigidbody2D> box;         // the sliding body
  qm::ObjectRef<qm::Transform> from;          // where a jammed pin returns to
  qm::ObjectRef<qm::Transform> to;            // where a pulled pin slides to
  qm::ObjectRef<Pin> pin;                     // the jam sensor on the body
  qm::ObjectRef<qm::Transform> pinTransform;  // the graphic: throbs while held, wobbles when refused
  qm::AssetRef<qm::PhysicsMaterial2D> mat;    // the body's surface once it slides

  bool isJam = false;
  bool isMoving = false;
  bool isDone = false;
  qm::Vec3 touchPos{};
  bool isHolding = false;
  float a = 0;  // phase of the holding pulse
  qm::Vec3 scaleVt{1, 1, 1};
  qm::Vec3 vt{1, 1, 1};

  // A swipe closer than this to the pull axis pulls; a pointer that moved less than MinMove is
  // a tap and always pulls.
  static constexpr float MaxPullAngle = 45.0f;
  static constexpr float MinMove = 0.1f;

  void Start() override;
  void Update() override;
  void OnPointerDown(const qm::PointerEventData& e) override;
  void OnPointerUp(const qm::PointerEventData& e) override;

  void Jam() { isJam = true; }

  bool IsPassed() override { return isDone; }
  qm::Vec3 GetPos() override;

  // Whether a release with the pointer moved by `d` (world units) pulls the pin.
  bool IsPull(qm::Vec2 d) const;

 private:
  static bool CanDrawPin();
  void ReportDrag();
  qm::Routine DoSlide();
  qm::Routine DoSlideBack();
  qm::Routine DoShake();
};

}  // namespace quill
