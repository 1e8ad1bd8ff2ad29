/*
 * Casts a single ray and returns the object it hits if that has a listed tag, otherwise null.
 */
#include "game/objects/TrapSight.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"

namespace quill {

qm::GameObject* TrapSight::Watch(qm::Vec2 from, qm::Vec2 along, float offset, uint32_t mask,
                                 std::initializer_list<const char*> tags) {
  // The offset is multiplied by along, so it is a true distance only when along has length 1.
  qm::RaycastHit2D hit = qm::Physics2D::Raycast(from + along * offset, along, Length, mask);
  if (!hit) return nullptr;
  for (const char* tag : tags)
    if (hit.gameObject->CompareTag(tag)) return hit.gameObject;
  return nullptr;
}

}  // namespace quill
