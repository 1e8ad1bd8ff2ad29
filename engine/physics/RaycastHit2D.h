#pragma once
#include "engine/core/Math.h"

namespace qm {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

// A query result; reads as false when nothing was hit.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Vec2 point{};
  Vec2 normal{};
  float distance = 0;
  // Of the query's length: 0 at the origin, 1 at its end.
  float fraction = 0;
  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace qm
