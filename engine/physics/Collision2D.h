#pragma once
#include <cstdint>
#include <span>

#include "engine/core/Math.h"

namespace qm {

class Collider2D;
class ContactEvents;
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
// Only valid during the callback. The points are worked out when a callback first asks for
// them: a resting pile hears a stay for every contact each step, and most handlers never
// look. A copy carries the points themselves, so it may be kept (its pointers may not).
class Collision2D {
 public:
  static constexpr int MaxContacts = 2;

  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  // The other body's velocity minus the receiver's; on enter, as they were when they met.
  Vec2 relativeVelocity{};

  Collision2D() = default;
  Collision2D(const Collision2D& other);
  Collision2D& operator=(const Collision2D& other);

  int contactCount() const;
  std::span<const ContactPoint2D> contacts() const;
  // Point i, or an all-zero point when there is no such point.
  const ContactPoint2D& GetContact(int i) const;
  // The largest normal impulse over the contact points (0 without points).
  float MaxNormalImpulse() const;

 private:
  friend class ContactEvents;

  void Resolve() const {
    if (source) ResolveFromSource();
  }
  void ResolveFromSource() const;

  // Until the points are read: the contact they come from and whose side this view is.
  mutable ContactEvents* source = nullptr;
  uint32_t record = 0;
  bool isReceiverA = false;
  mutable int count = 0;
  mutable ContactPoint2D points[MaxContacts];
};

}  // namespace qm
