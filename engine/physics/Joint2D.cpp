/*
 * Ties the lifetime of a Box2D joint to a component. OnEnable registers with the physics world and
 * builds; before a step the world calls SyncBeforeStep, which compares the authored fields with
 * the built* copies and rebuilds, applies settings in place or does nothing. Disabling and
 * destroying both unregister and drop the Box2D joint, and one may follow the other.
 */
#include "engine/physics/Joint2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"

namespace qm {

namespace {
Vec2 Scaled(Vec2 v, const Transform* t) {
  Vec3 s = t->lossyScale();
  return {v.x * s.x, v.y * s.y};
}
Vec2 Unscaled(Vec2 v, const Transform* t) {
  Vec3 s = t->lossyScale();
  // Dividing by a scale near zero would blow the anchor up, so that axis is left as it is.
  auto div = [](float a, float b) { return std::fabs(b) > 1e-6f ? a / b : a; };
  return {div(v.x, s.x), div(v.y, s.y)};
}
}  // namespace

Joint2D::~Joint2D() {
  if (!world) return;
  Destroy();
  PhysicsWorld::Unregister(world->joints, this, worldSlot);
}

Rigidbody2D* Joint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void Joint2D::OnEnable() {
  world = &PhysicsWorld::Get();
  PhysicsWorld::Register(world->joints, this, worldSlot);
  Rebuild();
}

void Joint2D::OnDisable() {
  if (!world) return;
  PhysicsWorld::Unregister(world->joints, this, worldSlot);
  Destroy();
}

void Joint2D::OnDestroy() {
  if (!world) return;
  PhysicsWorld::Unregister(world->joints, this, worldSlot);
  Destroy();
}

void Joint2D::Destroy() {
  if (b2joint) world->box2d().DestroyJoint(b2joint);
  b2joint = nullptr;
}

void Joint2D::Rebuild() {
  Destroy();
  Rigidbody2D* own = attachedRigidbody();
  Rigidbody2D* other = connectedBody.get();
  builtOwn = own;
  builtConnected = other;
  builtAnchor = anchor;
  builtCollision = enableCollision;
  // With no Box2D joint made, SyncBeforeStep tries again before the next step, so a body added
  // later is picked up.
  if (!own || own == other) return;
  b2Body* b = own->EnsureBody();
  b2Body* a = other ? other->EnsureBody() : world->groundBody();
  Vec2 localB = Scaled(anchor, own->transform);
  if (autoConfigureConnectedAnchor) {
    // With an unrotated own body at (5, 0), scale 2 and anchor (1, 0), the world point is (7, 0);
    // an unrotated connected body at (10, 0) with scale 3 sees (-3, 0), stored unscaled as (-1,
    // 0).
    b2Vec2 w = b->GetWorldPoint({localB.x, localB.y});
    b2Vec2 la = a->GetLocalPoint(w);
    connectedAnchor = other ? Unscaled({la.x, la.y}, other->transform) : Vec2{w.x, w.y};
  }
  Vec2 localA = other ? Scaled(connectedAnchor, other->transform) : connectedAnchor;
  // Taken after the automatic value is written, so that value does not later count as an edit.
  builtConnectedAnchor = connectedAnchor;
  b2joint = Create(world->box2d(), {a, b, localA, localB});
  // Lets PhysicsWorld find this component when Box2D destroys the joint along with a body.
  if (b2joint) b2joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
  RememberSettings();
}

void Joint2D::SyncBeforeStep() {
  Rigidbody2D* other = connectedBody.get();
  // In automatic mode connectedAnchor is a result, so writing to it triggers no rebuild.
  bool moved = anchor != builtAnchor || (!autoConfigureConnectedAnchor && connectedAnchor != builtConnectedAnchor);
  if (!b2joint || other != builtConnected || moved || enableCollision != builtCollision ||
      attachedRigidbody() != builtOwn) {
    Rebuild();
    return;
  }
  if (!SettingsChanged()) return;
  if (ApplyLive())
    RememberSettings();
  else
    Rebuild();
}

Vec2 Joint2D::WorldAnchor() const {
  if (b2joint) {
    b2Vec2 p = b2joint->GetAnchorB();
    return {p.x, p.y};
  }
  return transform->TransformPoint(anchor);
}

Vec2 Joint2D::WorldConnectedAnchor() const {
  if (b2joint) {
    b2Vec2 p = b2joint->GetAnchorA();
    return {p.x, p.y};
  }
  Rigidbody2D* other = connectedBody.get();
  return other ? Vec2(other->transform->TransformPoint(connectedAnchor)) : connectedAnchor;
}

QM_FIELDS(Joint2D, connectedBody, anchor, connectedAnchor, autoConfigureConnectedAnchor, enableCollision)

}  // namespace qm
