/*
 * Serves contact points lazily: a view from ContactEvents holds a source and a record number until
 * a getter or a copy needs the points, then ReadPoints writes them into the view's own mutable
 * array for later reads.
 */
#include "engine/physics/Collision2D.h"

#include <algorithm>

#include "engine/physics/ContactEvents.h"

namespace qm {

Collision2D::Collision2D(const Collision2D& other) { *this = other; }

Collision2D& Collision2D::operator=(const Collision2D& other) {
  // The contact behind a view is gone once the callback returns, so a copy takes the points.
  other.Resolve();
  collider = other.collider;
  otherCollider = other.otherCollider;
  rigidbody = other.rigidbody;
  otherRigidbody = other.otherRigidbody;
  gameObject = other.gameObject;
  transform = other.transform;
  relativeVelocity = other.relativeVelocity;
  // A copy without a source never goes back to the record, which is freed and reused once its
  // contact has ended.
  source = nullptr;
  record = 0;
  isReceiverA = other.isReceiverA;
  count = other.count;
  std::copy(other.points, other.points + MaxContacts, points);
  return *this;
}

int Collision2D::contactCount() const {
  Resolve();
  return count;
}

std::span<const ContactPoint2D> Collision2D::contacts() const {
  Resolve();
  return {points, static_cast<size_t>(count)};
}

const ContactPoint2D& Collision2D::GetContact(int i) const {
  static const ContactPoint2D none{};
  Resolve();
  return i >= 0 && i < count ? points[i] : none;
}

float Collision2D::MaxNormalImpulse() const {
  Resolve();
  float m = 0;
  for (int i = 0; i < count; ++i) m = std::max(m, points[i].normalImpulse);
  return m;
}

void Collision2D::ResolveFromSource() const {
  ContactEvents* from = source;
  // Cleared before the read, so each filled view is read at most once.
  source = nullptr;
  from->ReadPoints(*this);
}

}  // namespace qm
