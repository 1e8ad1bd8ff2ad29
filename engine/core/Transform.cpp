#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace qm {

Affine2D Transform::LocalToWorldMatrix() const {
  Affine2D m = LocalMatrix();
  for (Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
  return m;
}

Vec3 Transform::position() const {
  Transform* p = parent();
  return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
  Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
  float r = localRotation;
  for (Transform* p = parent(); p; p = p->parent()) r += p->localRotation;
  return r;
}

void Transform::SetRotation(float worldDegrees) {
  Transform* p = parent();
  localRotation = p ? worldDegrees - p->rotation() : worldDegrees;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  for (Transform* p = parent(); p; p = p->parent()) s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
  return s;
}

Vec2 Transform::up() const {
  float r = rotation() * Mathf::Deg2Rad;
  return {-std::sin(r), std::cos(r)};
}

Vec2 Transform::right() const {
  float r = rotation() * Mathf::Deg2Rad;
  return {std::cos(r), std::sin(r)};
}

Vec2 Transform::TransformDirection(Vec2 local) const {
  float r = rotation() * Mathf::Deg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {c * local.x - s * local.y, s * local.x + c * local.y};
}

Vec2 Transform::InverseTransformDirection(Vec2 world) const {
  float r = -rotation() * Mathf::Deg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {c * world.x - s * world.y, s * world.x + c * world.y};
}

Transform* Transform::parent() const {
  GameObject* p = gameObject->parent();
  return p ? p->transform : nullptr;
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
  for (const Transform* t = this; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

}  // namespace qm
