/*
 * Launches a reusable arrow and ends its flight at the first contact. Both shooting methods cache
 * the components, set the scale and hand over to Launch, which switches back on whatever the last
 * hit switched off.
 */
#include "game/objects/Arrow.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/actors/Character.h"

namespace quill {
QM_TYPE(Arrow)
QM_COLLISION_HOOKS(Arrow)

namespace {
constexpr float RadToDeg = 57.29578f;
}

void Arrow::Cache() {
  // The transform doubles as the mark that the lookups are done, so they run on the first shot
  // only.
  if (_transform) return;
  _transform = transform;
  rb = GetComponent<qm::Rigidbody2D>();
  cc = GetComponent<qm::CircleCollider2D>();
}

void Arrow::ShootAngle(qm::Vec3 position, qm::Vec2 direction, qm::Vec2 force) {
  Cache();
  _transform->localScale = {1, 1, 1};
  // A direction of (0, 1) gives 90 degrees, straight up.
  Launch(position, std::atan2(direction.y, direction.x) * RadToDeg, force);
}

void Arrow::Shoot(qm::Vec3 position, qm::Vec3 scale, qm::Vec2 force) {
  Cache();
  _transform->localScale = scale;
  Launch(position, 0, force);
}

// The body takes the arrow's own heading, so a bow turned on its side shoots its arrows
// point first rather than flat.
void Arrow::Launch(qm::Vec3 position, float degrees, qm::Vec2 force) {
  // A Hide still pending from an earlier flight would make the reused arrow vanish in mid-air.
  CancelInvoke();
  isHiding = false;
  _transform->SetPosition(position);
  _transform->SetRotation(degrees);
  if (cc) cc->SetEnabled(true);
  gameObject->SetActive(true);
  if (!rb) return;
  rb->gravityScale = 0;
  rb->simulated = true;
  rb->SetPosition(qm::Vec2(position));
  rb->SetRotation(degrees);
  rb->SetAngularVelocity(0);
  // Old motion is cleared so that the impulse alone sets the new speed.
  rb->SetVelocity({0, 0});
  rb->AddForce(force, qm::ForceMode2D::Impulse);
}

void Arrow::OnCollisionEnter2D(const qm::Collision2D& collision) {
  // A disabled collider marks a spent arrow, whose further contacts are ignored.
  if (!cc || !cc->enabled()) return;
  if (rb) rb->simulated = false;
  cc->SetEnabled(false);
  qm::GameObject* other = collision.gameObject;
  if (!other) return;
  if (other->GetComponentInParent<Character>()) {
    gameObject->SetActive(false);
    return;
  }
  if (other->CompareTag("Pin") && !isHiding) {
    isHiding = true;
    Invoke(&Arrow::Hide, PinStay);
  }
}

void Arrow::Hide() { gameObject->SetActive(false); }

}  // namespace quill
