/*
 * Computes world placement from local position, rotation and scale on demand. World() climbs to
 * the root on each call and rebuilds a cached result when the local values or the parent's stamp
 * have changed, so writing a local field needs no notice to the children. Setters for world values
 * convert into the parent's space and store local ones. Hierarchy calls are passed on to the
 * GameObject.
 */
#include "engine/core/Transform.h"

#include <atomic>
#include <bit>

#include "engine/core/GameObject.h"

namespace qm {

namespace {
// Process-wide, so no two rebuilds share a stamp and a new parent cannot be mistaken for the old
// one. Stamps start at 1; 0 means never built, or no parent.
std::atomic<uint64_t> lastStamp{0};

// Compares bits, not values: an unchanged NaN matches itself and does not force a rebuild on every
// read, while 0 and -0 differ at the cost of one extra rebuild.
bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool Same(Vec3 a, Vec3 b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
}  // namespace

const Transform::WorldCache& Transform::World() const {
  const Transform* p = parent();
  const WorldCache* above = p ? &p->World() : nullptr;
  const uint64_t parentStamp = above ? above->stamp : 0;
  // If the parent changes, its stamp goes from, say, 7 to 12; a child that stored 7 then rebuilds
  // and takes a new stamp, which its own children notice in the same way.
  if (cache.stamp != 0 && cache.fromParent == parentStamp && Same(cache.fromPosition, localPosition) &&
      Same(cache.fromRotation, localRotation) && Same(cache.fromScale, localScale))
    return cache;
  cache.fromPosition = localPosition;
  cache.fromRotation = localRotation;
  cache.fromScale = localScale;
  cache.fromParent = parentStamp;
  cache.stamp = lastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
  if (above) {
    cache.matrix = above->matrix * LocalMatrix();
    // Angles add without wrapping: 200 under 200 reads 400.
    cache.rotation = localRotation + above->rotation;
    cache.scale = {localScale.x * above->scale.x, localScale.y * above->scale.y, localScale.z * above->scale.z};
  } else {
    cache.matrix = LocalMatrix();
    cache.rotation = localRotation;
    cache.scale = localScale;
  }
  return cache;
}

Vec3 Transform::position() const {
  Transform* p = parent();
  return p ? p->World().matrix.Apply(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
  Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

float Transform::rotation() const { return World().rotation; }

void Transform::SetRotation(float worldDegrees) {
  Transform* p = parent();
  localRotation = p ? worldDegrees - p->rotation() : worldDegrees;
}

Vec3 Transform::lossyScale() const { return World().scale; }

Vec2 Transform::up() const {
  float r = rotation() * Mathf::Deg2Rad;
  return {-std::sin(r), std::cos(r)};
}

Vec2 Transform::right() const {
  float r = rotation() * Mathf::Deg2Rad;
  return {std::cos(r), std::sin(r)};
}

Vec2 Transform::TransformDirection(Vec2 local) const {
  // Only rotation is applied, so the length is kept whatever the scale.
  float r = rotation() * Mathf::Deg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {c * local.x - s * local.y, s * local.x + c * local.y};
}

Vec2 Transform::InverseTransformDirection(Vec2 world) const {
  float r = -rotation() * Mathf::Deg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {c * world.x - s * world.y, s * world.x + c * world.y};
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  gameObject->SetParent(newParent ? newParent->gameObject : nullptr, keepWorld);
}

int Transform::childCount() const { return gameObject->childCount(); }

Transform* Transform::GetChild(int index) const {
  GameObject* c = gameObject->GetChild(index);
  return c ? c->transform : nullptr;
}

Transform* Transform::Find(const std::string& path) const {
  GameObject* g = gameObject->FindChild(path);
  return g ? g->transform : nullptr;
}

int Transform::GetSiblingIndex() const { return gameObject->GetSiblingIndex(); }
void Transform::SetSiblingIndex(int index) { gameObject->SetSiblingIndex(index); }
void Transform::SetAsLastSibling() { gameObject->SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* ancestor) const {
  // Starts at this, so a transform counts as its own child; a null ancestor gives false.
  for (const Transform* t = this; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

}  // namespace qm
