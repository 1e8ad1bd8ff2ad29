/*
 * Converts the object's collider into a world-space hole and has the dig tool stamp it; without a
 * tool or a collider nothing is dug.
 */
#include "game/modes/StampMark.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/modes/DragToStamp.h"

namespace quill {
QM_FIELDS(StampMark, cc, bc)

void StampMark::Dig() {
  if (!cc) cc = GetComponent<qm::CircleCollider2D>();
  if (!bc) bc = GetComponent<qm::BoxCollider2D>();
  DragToStamp* tool = DragToStamp::Instance;
  if (!tool) return;
  const qm::Vec2 at(transform->position());
  // A mirrored object has a negative scale, hence the absolute values below. The box passes half
  // extents: a width of 2 at scale 1.5 gives 1.5.
  const qm::Vec3 scale = transform->lossyScale();
  // The circle wins when both colliders are present.
  if (cc)
    tool->Stamp(at, cc->radius * std::abs(scale.x));
  else if (bc)
    tool->StampRect(at, {bc->size.x * std::abs(scale.x) / 2, bc->size.y * std::abs(scale.y) / 2}, transform->rotation());
}

}  // namespace quill
