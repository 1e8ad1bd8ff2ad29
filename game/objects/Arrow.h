#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Component.h"

namespace qm {
class CircleCollider2D;
class Collision2D;
class Rigidbody2D;
}  // namespace qm

namespace quill {

// A pooled arrow (kind 3 of the rock pool), loosed by a bow or a goblin archer. It flies
// straight, without gravity, and sticks in the first thing it hits: a creature it hits is
// hurt through the arrow's tag and the arrow is gone; one stuck in a pin goes 1 s later, since
// the pin is about to fly off; one stuck in a wall stays until the pool takes it back.
class Arrow : public qm::Component {
 public:
  bool isHiding = false;  // stuck in a pin and about to vanish

  static constexpr float PinStay = 1.0f;

  // Fires from world `position` pointing along `direction`, at scale 1.
  void ShootAngle(qm::Vec3 position, qm::Vec2 direction, qm::Vec2 force);
  // Fires from world `position` with `scale` (a negative x points it left) and no rotation.
  void Shoot(qm::Vec3 position, qm::Vec3 scale, qm::Vec2 force);

  void OnCollisionEnter2D(const qm::Collision2D& collision) override;
  void Hide();

 private:
  void Cache();
  void Launch(qm::Vec3 position, float degrees, qm::Vec2 force);

  qm::Transform* _transform = nullptr;
  qm::Rigidbody2D* rb = nullptr;
  qm::CircleCollider2D* cc = nullptr;
};

}  // namespace quill
