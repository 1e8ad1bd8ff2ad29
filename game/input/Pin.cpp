/*
 * Detects colliders newly inside the sensor by comparing each physics step's overlaps with the
 * list from the step before. Newcomers go to Enter, which jams the touch pin only for another body
 * tagged as a pin.
 */
#include "game/input/Pin.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Reflect.h"
#include "game/input/TouchPin.h"

namespace quill {
QM_FIELDS(Pin, touchPin, parent)

qm::Collider2D* Pin::Sensor() const {
  for (qm::Collider2D* c : gameObject->GetComponents<qm::Collider2D>())
    if (c->isTrigger && c->enabled()) return c;
  return nullptr;
}

namespace {
// Everything overlapping the sensor's shape now.
std::vector<qm::Collider2D*> Overlapping(qm::Collider2D* sensor) {
  if (auto* box = dynamic_cast<qm::BoxCollider2D*>(sensor)) {
    qm::Vec3 scale = box->transform->lossyScale();
    // A mirrored object has a negative scale, but a size must be positive: 1.5 wide at scale -2
    // gives 3.
    qm::Vec2 size{box->size.x * std::abs(scale.x), box->size.y * std::abs(scale.y)};
    qm::Vec3 centre = box->transform->TransformPoint({box->offset.x, box->offset.y, 0});
    return qm::Physics2D::OverlapBoxAll(centre, size, box->transform->rotation());
  }
  // Other shapes are tested by their upright bounding box, which can reach beyond the shape
  // itself.
  qm::Bounds2D b = sensor->bounds();
  return qm::Physics2D::OverlapBoxAll(b.center(), b.size(), 0);
}
}  // namespace

void Pin::FixedUpdate() {
  qm::Collider2D* sensor = Sensor();
  if (!sensor) return;
  std::vector<qm::ObjectRef<qm::Collider2D>> now;
  for (qm::Collider2D* c : Overlapping(sensor)) {
    if (c == sensor) continue;
    // Recorded even if Enter ignores it, so a collider already inside when canDetect turns on must
    // leave and return to jam the pin.
    now.emplace_back(c);
    bool wasInside = std::any_of(inside.begin(), inside.end(), [c](const auto& r) { return r.get() == c; });
    if (!wasInside) Enter(c);
  }
  inside = std::move(now);
}

void Pin::Enter(qm::Collider2D* other) {
  if (!canDetect || !other || other == parent.get()) return;
  // Nothing on the pin's own body can jam it, whichever of its colliders it is.
  if (parent && other->attachedRigidbody() && other->attachedRigidbody() == parent->attachedRigidbody()) return;
  if (other->gameObject->CompareTag("Pin") && touchPin) touchPin->Jam();
}

}  // namespace quill
