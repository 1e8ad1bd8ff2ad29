/*
 * Keeps a Box2D body and its object's transform in agreement. EnsureBody creates the body
 * disabled, and ApplyAuthored copies the authored fields to it and enables it once the component
 * is live and simulated. PushPose carries field changes, transform edits and requested moves into
 * the body; after the step, PullPose ends the move and writes the new pose back. Both share the
 * synced pose, which tells an outside edit of the transform from the body's own motion. Angles are
 * degrees here and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Reflect.h"

namespace qm {

namespace {
b2BodyType ToBox2D(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}
b2Vec2 B2(Vec2 v) { return {v.x, v.y}; }
Vec2 V2(const b2Vec2& v) { return {v.x, v.y}; }
}  // namespace

Rigidbody2D::~Rigidbody2D() { Release(false); }

b2Body* Rigidbody2D::EnsureBody() {
  if (b2body) return b2body;
  world = &PhysicsWorld::Get();
  b2BodyDef def;
  Vec3 p = transform->position();
  def.position = B2(p);
  def.angle = transform->rotation() * Mathf::Deg2Rad;
  // Stays out of the simulation until ApplyAuthored finds that ShouldSimulate holds; Awake alone
  // does not make it live.
  def.enabled = false;
  def.linearVelocity = B2(pendingVelocity);
  def.angularVelocity = pendingAngularVelocity * Mathf::Deg2Rad;
  // Leads from a Box2D body back to this component.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  b2body = world->box2d().CreateBody(&def);
  // Recorded so that the first PushPose does not mistake the starting pose for a move.
  syncedPosition = p;
  syncedRotation = transform->rotation();
  ApplyAuthored();
  return b2body;
}

// The order must match the fields of Applied. PushPose compares this snapshot with the last one
// applied, so a field left out here would not trigger an update by itself.
Rigidbody2D::Applied Rigidbody2D::Authored() const {
  return {bodyType, mass, gravityScale, drag, angularDrag, freezeRotation, simulated};
}

void Rigidbody2D::ApplyAuthored() {
  Applied now = Authored();
  // The body's own type is checked too: a new Box2D body starts static, while a fresh Applied says
  // Dynamic, so comparing snapshots alone would leave a dynamic body static.
  if (now.bodyType != applied.bodyType || b2body->GetType() != ToBox2D(bodyType)) b2body->SetType(ToBox2D(bodyType));
  b2body->SetGravityScale(gravityScale);
  b2body->SetLinearDamping(drag);
  b2body->SetAngularDamping(angularDrag);
  if (b2body->IsFixedRotation() != freezeRotation) b2body->SetFixedRotation(freezeRotation);
  applied = now;
  // Must follow SetType and SetFixedRotation, since both recompute mass from the fixtures and
  // discard the authored value.
  RefreshMass();
  bool on = ShouldSimulate();
  if (b2body->IsEnabled() != on) {
    if (on) {
      // Back where the transform now is; velocity is kept.
      Vec3 p = transform->position();
      world->Teleport(b2body, B2(p), transform->rotation() * Mathf::Deg2Rad);
      syncedPosition = p;
      syncedRotation = transform->rotation();
    }
    b2body->SetEnabled(on);
  }
}

// Lets Box2D work out mass, centre and inertia from fixture densities, then scales to the authored
// mass. Fixtures weighing 4 with inertia 2 and an authored mass of 1 give inertia 0.5. Only
// dynamic bodies have mass.
void Rigidbody2D::RefreshMass() {
  if (!b2body || b2body->GetType() != b2_dynamicBody) return;
  b2body->ResetMassData();
  b2MassData md;
  b2body->GetMassData(&md);
  // Box2D replaces a mass of zero or less with 1, so tiny or negative values are raised to a small
  // positive one.
  float m = mass > 1e-6f ? mass : 1e-6f;
  bool hasShapes = false;
  for (const b2Fixture* f = b2body->GetFixtureList(); f; f = f->GetNext())
    hasShapes = hasShapes || f->GetDensity() > 0;
  if (hasShapes && md.mass > 0) {
    md.I *= m / md.mass;
  } else {
    // Without any dense fixture there is no shape to derive inertia from; with zero inertia,
    // torque does not turn the body.
    md.center = b2Vec2_zero;
    md.I = 0;
  }
  md.mass = m;
  b2body->SetMassData(&md);
}

void Rigidbody2D::Awake() { EnsureBody(); }

void Rigidbody2D::OnEnable() {
  EnsureBody();
  // Set before ApplyAuthored, which reads it through ShouldSimulate to decide whether to enable
  // the body.
  isLive = true;
  PhysicsWorld::Register(world->bodies, this, worldSlot);
  ApplyAuthored();
  AttachChildColliders();
}

void Rigidbody2D::OnDisable() {
  isLive = false;
  if (!b2body) return;
  PhysicsWorld::Unregister(world->bodies, this, worldSlot);
  // An unfinished move is dropped, so it does not fire when the component is enabled again. The
  // body itself is kept.
  hasMove = hasMoveRotation = false;
  b2body->SetEnabled(false);
}

// Colliders that outlive this component find a new body here; the destructor only detaches them.
void Rigidbody2D::OnDestroy() { Release(true); }

void Rigidbody2D::Release(bool reattach) {
  isLive = false;
  // A copy, so the list is still at hand for the rebuild below even if detaching changes the
  // member.
  std::vector<Collider2D*> attached = attachedColliders;
  for (Collider2D* c : attached) c->Detach();
  if (!b2body) return;
  PhysicsWorld::Unregister(world->bodies, this, worldSlot);
  // Destroying a body also frees its fixtures, which is why the colliders were detached first.
  world->box2d().DestroyBody(b2body);
  b2body = nullptr;
  if (!reattach) return;
  // Colliders that stay behind move to the next body up, or to a static body of their own.
  for (Collider2D* c : attached)
    if (c->worldSlot >= 0 && !c->IsDestroyPending() && !c->gameObject->IsDestroyPending()) c->Rebuild();
}

void Rigidbody2D::AttachChildColliders() {
  for (Collider2D* c : gameObject->GetComponentsInChildren<Collider2D>())
    if (c->worldSlot >= 0 && c->rigidbody != c->ResolveBody()) c->Rebuild();
}

// ---- transform exchange --------------------------------------------------------------------

void Rigidbody2D::PushPose() {
  // Comes before the pose check: if this enables the body, it also teleports it and updates the
  // synced pose, so no second teleport follows.
  if (Authored() != applied) ApplyAuthored();
  if (!b2body->IsEnabled()) return;
  Vec3 p = transform->position();
  float r = transform->rotation();
  // Exact comparison works because the synced values are copies of what the transform reported.
  // Depth is ignored.
  if (p.x != syncedPosition.x || p.y != syncedPosition.y || r != syncedRotation) {
    world->Teleport(b2body, B2(p), r * Mathf::Deg2Rad);
    if (b2body->GetType() != b2_staticBody) b2body->SetAwake(true);
  }
  syncedPosition = p;
  syncedRotation = r;
  if (hasMove || hasMoveRotation) {
    float dt = Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : 0.02f;
    // Saved so PullPose can restore it once the move is done.
    velocityBeforeMove = V2(b2body->GetLinearVelocity());
    angularVelocityBeforeMove = b2body->GetAngularVelocity();
    // The speed that covers the gap in one step: 1 unit away with a step of 0.02 gives 50 units
    // per second.
    if (hasMove) b2body->SetLinearVelocity(B2((moveTarget - V2(b2body->GetPosition())) / dt));
    if (hasMoveRotation)
      b2body->SetAngularVelocity(Mathf::DeltaAngle(b2body->GetAngle() * Mathf::Rad2Deg, moveRotationTarget) *
                                 Mathf::Deg2Rad / dt);
    b2body->SetAwake(true);
  }
}

void Rigidbody2D::PullPose() {
  if (hasMove || hasMoveRotation) {
    // Only the part that was driven is restored; with a position move alone, the spin gained in
    // the step remains.
    if (hasMove) b2body->SetLinearVelocity(B2(velocityBeforeMove));
    if (hasMoveRotation) b2body->SetAngularVelocity(angularVelocityBeforeMove);
    // Cleared ahead of the early returns below, so a request lasts one step even on a static body.
    hasMove = hasMoveRotation = false;
  }
  if (b2body->GetType() == b2_staticBody || !b2body->IsEnabled()) return;
  // A body that fell asleep during this step still moved in it.
  bool awake = b2body->IsAwake();
  if (!awake && !wasAwake) return;
  wasAwake = awake;
  const b2Vec2& p = b2body->GetPosition();
  float deg = b2body->GetAngle() * Mathf::Rad2Deg;
  // Without a parent, local and world pose are the same, so the fields are written directly and z
  // is left alone.
  if (!gameObject->parent()) {
    transform->localPosition.x = p.x;
    transform->localPosition.y = p.y;
    transform->localRotation = deg;
    syncedPosition = transform->localPosition;
    syncedRotation = deg;
    return;
  }
  transform->SetPosition({p.x, p.y, transform->position().z});
  transform->SetRotation(deg);
  // Read back from the transform because the trip through the parent can round the values; storing
  // the body's numbers could make PushPose see a move nobody made.
  syncedPosition = transform->position();
  syncedRotation = transform->rotation();
}

// ---- runtime state -------------------------------------------------------------------------

Vec2 Rigidbody2D::velocity() const { return b2body ? V2(b2body->GetLinearVelocity()) : pendingVelocity; }

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (b2body) {
    b2body->SetLinearVelocity(B2(v));
    // Otherwise PullPose would overwrite the new velocity with the one saved before the move.
    if (hasMove) velocityBeforeMove = v;
  } else {
    pendingVelocity = v;
  }
}

float Rigidbody2D::angularVelocity() const {
  return b2body ? b2body->GetAngularVelocity() * Mathf::Rad2Deg : pendingAngularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (b2body)
    b2body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
  else
    pendingAngularVelocity = degreesPerSecond;
}

Vec2 Rigidbody2D::position() const { return b2body ? V2(b2body->GetPosition()) : Vec2(transform->position()); }

float Rigidbody2D::rotation() const { return b2body ? b2body->GetAngle() * Mathf::Rad2Deg : transform->rotation(); }

void Rigidbody2D::SetPosition(Vec2 p) {
  Vec3 cur = transform->position();
  transform->SetPosition({p.x, p.y, cur.z});
  if (!b2body) return;
  world->Teleport(b2body, B2(p), b2body->GetAngle());
  // Marks the new position as already exchanged, so PushPose does not teleport the body again.
  syncedPosition = transform->position();
}

void Rigidbody2D::SetRotation(float degrees) {
  transform->SetRotation(degrees);
  if (!b2body) return;
  world->Teleport(b2body, b2body->GetPosition(), degrees * Mathf::Deg2Rad);
  syncedRotation = transform->rotation();
}

// Only records the request, which PushPose turns into velocity; of several calls before a step,
// the last wins.
void Rigidbody2D::MovePosition(Vec2 target) {
  hasMove = true;
  moveTarget = target;
}

void Rigidbody2D::MoveRotation(float degrees) {
  hasMoveRotation = true;
  moveRotationTarget = degrees;
}

// Without a dynamic body the call is dropped, unlike a velocity, which waits for the body. An
// impulse changes velocity at once; a force acts over the next step.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!b2body || b2body->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse)
    b2body->ApplyLinearImpulseToCenter(B2(force), true);
  else
    b2body->ApplyForceToCenter(B2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
  if (!b2body || b2body->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse)
    b2body->ApplyLinearImpulse(B2(force), B2(worldPoint), true);
  else
    b2body->ApplyForce(B2(force), B2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!b2body || b2body->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse)
    b2body->ApplyAngularImpulse(torque, true);
  else
    b2body->ApplyTorque(torque, true);
}

// Reports false when there is no body yet.
bool Rigidbody2D::IsSleeping() const { return b2body && !b2body->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (b2body) b2body->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  if (b2body) b2body->SetAwake(false);
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
  return b2body ? V2(b2body->GetWorldCenter()) : Vec2(transform->position());
}

QM_ENUM(RigidbodyType2D, Dynamic, Kinematic, Static)
QM_FIELDS(Rigidbody2D, bodyType, mass, gravityScale, drag, angularDrag, freezeRotation, simulated)

}  // namespace qm
