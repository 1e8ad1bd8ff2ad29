#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/flow/IHintCheckPoint.h"
#include "game/flow/IOnActivated.h"

namespace qm {
class BoxCollider2D;
}

namespace quill {

// A sliding door that a switch opens or, when `isShut`, closes. Triggered once only: it glides
// to `toPos` with its collider reshaping on the way; an opening door is gone when it arrives,
// a shutting one stays and blocks.
class Door : public qm::Component, public IOnActivated, public IHintCheckPoint {
 public:
  qm::Vec3 toPos{};
  qm::Vec2 boxOffset{};
  qm::Vec2 boxSize{1, 1};
  qm::Vec2 fromBoxOffset{};
  qm::Vec2 fromBoxSize{};
  qm::Vec2 fromPos{};
  qm::ObjectRef<qm::BoxCollider2D> bc;
  qm::ObjectRef<qm::GameObject> virtualDoor;  // marks where a shutting door will close
  bool isActive = false;
  bool isShut = false;

  static constexpr float Ease = 0.2f;     // share of the way covered each physics step
  static constexpr float Arrive = 0.02f;

  void Start() override;
  void OnActive() override;

  bool IsPassed() override { return isActive; }
  qm::Vec3 GetPos() override;

 private:
  qm::Routine DoDoor();
};

}  // namespace quill
