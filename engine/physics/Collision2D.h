#pragma once
#include "engine/core/Math.h"

namespace qm {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

// One point of a contact, seen from the receiving collider: the normal points from the other
// collider towards the receiver; impulses are those the solver applied during the step.
struct ContactPoint2D {
  Vec2 point{};
  Vec2 normal{};
  float normalImpulse = 0;
  float tangentImpulse = 0;
  float separation = 0;
};

// What a collision callback receives. `collider`, `rigidbody`, `gameObject` and `transform`
// are the other side's; `otherCollider` and `otherRigidbody` are the receiver's own.
// Only valid during the callback.
struct Collision2D {
  static constexpr int MaxContacts = 2;

  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  // The other body's velocity minus the receiver's; on enter, as they were when they met.
  Vec2 relativeVelocity{};
  int contactCount = 0;
  ContactPoint2D contacts[MaxContacts];

  // Point i, or an all-zero point when there is no such point.
  const ContactPoint2D& GetContact(int i) const {
    static const ContactPoint2D none{};
    return i >= 0 && i < contactCount ? contacts[i] : none;
  }
  // The largest normal impulse over the contact points (0 without points).
  float MaxNormalImpulse() const {
    float m = 0;
    for (int i = 0; i < contactCount; ++i) m = contacts[i].normalImpulse > m ? contacts[i].normalImpulse : m;
    return m;
  }
};

}  // namespace qm
