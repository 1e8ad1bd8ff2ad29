/*
 * Keeps a collider's Box2D fixtures in line with its fields and transform. The fixtures hang on
 * the body of the nearest Rigidbody2D or, without one, on a static body the collider owns. Rebuild
 * makes them anew and records the values used; SyncBeforeStep compares those with the current ones
 * and rebuilds, updates in place or just moves the own body. Derived classes supply the geometry
 * through BuildShapes and report changes to it through ShapeChanged and RememberShape.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_shape.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonDecomposition.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"

namespace qm {

namespace {
// The tolerance is absolute near zero and relative for large values: 0.0001 at 0, about 0.01 at
// 100. Without it, rounding in the matrix product could force a rebuild though nothing moved.
bool Near(const Affine2D& m, const Affine2D& n) {
  auto close = [](float x, float y) { return std::fabs(x - y) <= 1e-4f * (1 + std::fabs(x)); };
  return close(m.a, n.a) && close(m.b, n.b) && close(m.c, n.c) && close(m.d, n.d) && close(m.tx, n.tx) &&
         close(m.ty, n.ty);
}
}  // namespace

// Repeats the teardown of OnDestroy for a collider that did not go through it; after OnDestroy the
// fixture list is empty and ownBody null, so those steps do nothing.
Collider2D::~Collider2D() {
  if (!world) return;
  Detach();
  DestroyOwnBody();
  PhysicsWorld::Unregister(world->colliders, this, worldSlot);
  world->ForgetCollider(this);
}

// Takes the longer of the two axis vectors, so a scale of 2 by 3 gives 3 whatever the rotation.
float Collider2D::ScaleOf(const Affine2D& m) {
  float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
  return sx > sy ? sx : sy;
}

Rigidbody2D* Collider2D::ResolveBody() const { return gameObject->GetComponentInParent<Rigidbody2D>(); }

b2Body* Collider2D::TargetBody() const { return rigidbody ? rigidbody->EnsureBody() : ownBody; }

Affine2D Collider2D::ComputeToBody() const {
  if (rigidbody && rigidbody->gameObject != gameObject) {
    const Transform* bt = rigidbody->transform;
    // A Box2D body has no scale, so its pose is taken with scale 1 and the object's scale stays in
    // the result, to be baked into the shapes.
    Affine2D pose = Affine2D::TRS(bt->position(), bt->rotation(), {1, 1, 1});
    Affine2D m = pose.Inverse() * transform->LocalToWorldMatrix();
    m.tz = 0;
    return m;
  }
  // Here the body sits at this very object and already carries position and rotation, so only the
  // scale is left for the shapes.
  Vec3 s = transform->lossyScale();
  return {s.x, 0, 0, s.y, 0, 0, 0};
}

// ---- lifecycle -----------------------------------------------------------------------------

void Collider2D::OnEnable() {
  world = &PhysicsWorld::Get();
  PhysicsWorld::Register(world->colliders, this, worldSlot);
  // Built fixtures are reused only if the collider still belongs to the same rigidbody. Other
  // changes made meanwhile are left for SyncBeforeStep to find.
  if (isBuilt && ResolveBody() == rigidbody) {
    // Kept while the object was inactive; the body comes back where the transform is now.
    if (ownBody) {
      Vec3 p = transform->position();
      world->Teleport(ownBody, {p.x, p.y}, transform->rotation() * Mathf::Deg2Rad);
      syncedPosition = p;
      syncedRotation = transform->rotation();
      ownBody->SetEnabled(true);
    }
    return;
  }
  Rebuild();
}

void Collider2D::OnDisable() {
  if (!world) return;
  PhysicsWorld::Unregister(world->colliders, this, worldSlot);
  // Disabling the own body keeps its fixtures and isBuilt, which lets OnEnable take its short
  // path.
  if (ownBody) {
    ownBody->SetEnabled(false);
    return;
  }
  // When the body's own object goes inactive the body leaves the simulation with its
  // fixtures, which stay for when it comes back; otherwise only this collider leaves.
  if (enabled() && rigidbody && !rigidbody->gameObject->activeInHierarchy()) return;
  Detach();
}

void Collider2D::OnDestroy() {
  if (!world) return;
  world->ForgetCollider(this);
  Detach();
  DestroyOwnBody();
  PhysicsWorld::Unregister(world->colliders, this, worldSlot);
}

// ---- building ------------------------------------------------------------------------------

void Collider2D::Rebuild() {
  // The fixtures must go while rigidbody still names the old owner, because DestroyFixtures
  // refreshes that owner's mass.
  DestroyFixtures();
  SetRigidbody(ResolveBody());
  if (rigidbody) {
    DestroyOwnBody();
  } else if (!ownBody) {
    b2BodyDef def;
    def.type = b2_staticBody;
    Vec3 p = transform->position();
    def.position = {p.x, p.y};
    def.angle = transform->rotation() * Mathf::Deg2Rad;
    def.userData.pointer = 0;
    ownBody = world->box2d().CreateBody(&def);
    syncedPosition = p;
    syncedRotation = transform->rotation();
  }
  hearingStep = -1;  // the body, and so who hears, may have changed
  // The applied values are set before BuildShapes, since AddShape reads the trigger flag and the
  // material from them.
  appliedToBody = ComputeToBody();
  appliedOffset = offset;
  appliedTrigger = isTrigger;
  appliedMaterial = Material();
  appliedMaterialPath = sharedMaterial.Path();
  appliedLayer = gameObject->layer;
  RememberShape();
  BuildShapes(appliedToBody);
  // Set even when the shape was degenerate and gave no fixture, so it is not tried again until
  // something changes.
  isBuilt = true;
  if (rigidbody) rigidbody->RefreshMass();
  // The flag keeps a collider that is rebuilt several times from being queued twice.
  if (!isNew) {
    isNew = true;
    world->newColliders.push_back(this);
  }
}

// Box2D clones the shape, so callers may pass one from the stack. Density 1 makes a fixture's mass
// follow its area.
void Collider2D::AddShape(const b2Shape& shape) {
  b2FixtureDef def;
  def.shape = &shape;
  def.density = 1;
  def.friction = appliedMaterial.friction;
  def.restitution = appliedMaterial.bounciness;
  def.isSensor = appliedTrigger;
  // Code that gets a fixture back from a query, such as LiquidWorld::GatherFixtures, finds the
  // collider through this pointer.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  fixtureList.push_back(TargetBody()->CreateFixture(&def));
}

void Collider2D::AddPolygon(const std::vector<Vec2>& corners, float radius) {
  // Box2D aborts on polygons it cannot hull, so degenerate ones are left out here.
  std::vector<Vec2> hull = polygon::ConvexHull(corners, b2_linearSlop);
  if (hull.size() < 3 || hull.size() > static_cast<size_t>(b2_maxPolygonVertices)) return;
  // Slivers are dropped as well: with Box2D's usual slop of 0.005 the limit is 0.0001.
  if (polygon::SignedArea2(hull) < 4 * b2_linearSlop * b2_linearSlop) return;
  b2Vec2 pts[b2_maxPolygonVertices];
  for (size_t i = 0; i < hull.size(); ++i) pts[i] = {hull[i].x, hull[i].y};
  b2PolygonShape s;
  s.Set(pts, static_cast<int32>(hull.size()));
  // Without a radius of its own the polygon keeps Box2D's thin default skin.
  if (radius > 0) s.m_radius = radius;
  AddShape(s);
}

void Collider2D::DestroyFixtures() {
  // Cleared before the early return, so that a collider without fixtures is rebuilt too.
  isBuilt = false;
  if (fixtureList.empty()) return;
  // Asked of the fixture, not of TargetBody, which goes by the current rigidbody and may create a
  // body.
  b2Body* body = fixtureList.front()->GetBody();
  // Destroying a touching fixture ends its contacts; the exits go out after the next step.
  for (b2Fixture* f : fixtureList) body->DestroyFixture(f);
  fixtureList.clear();
  if (rigidbody && rigidbody->body() == body) rigidbody->RefreshMass();
}

void Collider2D::DestroyOwnBody() {
  if (!ownBody) return;
  // DestroyBody frees the fixtures still on the body, which would leave dangling pointers in
  // fixtureList.
  DestroyFixtures();
  world->box2d().DestroyBody(ownBody);
  ownBody = nullptr;
}

void Collider2D::Detach() {
  DestroyFixtures();
  SetRigidbody(nullptr);
}

// Keeps both sides of the link in step; the early return prevents a second entry in
// attachedColliders.
void Collider2D::SetRigidbody(Rigidbody2D* rb) {
  if (rb == rigidbody) return;
  if (rigidbody) std::erase(rigidbody->attachedColliders, this);
  rigidbody = rb;
  if (rb) rb->attachedColliders.push_back(this);
}

PhysicsMaterial2D Collider2D::Material() const {
  std::shared_ptr<PhysicsMaterial2D> m = sharedMaterial.get();
  return m ? *m : PhysicsMaterial2D{};
}

void Collider2D::ApplyFilterAndSurface() {
  appliedTrigger = isTrigger;
  appliedMaterial = Material();
  appliedMaterialPath = sharedMaterial.Path();
  appliedLayer = gameObject->layer;
  for (b2Fixture* f : fixtureList) {
    if (f->IsSensor() != isTrigger) f->SetSensor(isTrigger);
    f->SetFriction(appliedMaterial.friction);
    f->SetRestitution(appliedMaterial.bounciness);
    // Makes Box2D check existing contacts against the filter again, as the layer may have changed.
    f->Refilter();
  }
}

void Collider2D::SyncBeforeStep() {
  if (!isBuilt) {
    Rebuild();
    return;
  }
  // Geometry is checked first because a rebuild also applies the layer, trigger flag and material.
  if (offset != appliedOffset || ShapeChanged() || !Near(ComputeToBody(), appliedToBody)) {
    Rebuild();
    return;
  }
  if (gameObject->layer != appliedLayer || isTrigger != appliedTrigger || sharedMaterial.Path() != appliedMaterialPath)
    ApplyFilterAndSurface();
  // ComputeToBody holds only the scale for an own body, so a move or turn of the transform has to
  // be caught here.
  if (ownBody) {
    Vec3 p = transform->position();
    float r = transform->rotation();
    if (p.x != syncedPosition.x || p.y != syncedPosition.y || r != syncedRotation)
      world->Teleport(ownBody, {p.x, p.y}, r * Mathf::Deg2Rad);
    syncedPosition = p;
    syncedRotation = r;
  }
}

// ---- questions -----------------------------------------------------------------------------

Bounds2D Collider2D::bounds() const {
  if (isNew) world->FlushNewColliders();
  bool any = false;
  Bounds2D out;
  for (const b2Fixture* f : fixtureList) {
    const b2Shape* s = f->GetShape();
    for (int32 i = 0; i < s->GetChildCount(); ++i) {
      b2AABB one;
      // Computed afresh from the body's transform, since the box stored in a fixture may be stale.
      s->ComputeAABB(&one, f->GetBody()->GetTransform(), i);
      Vec2 lo{one.lowerBound.x, one.lowerBound.y}, hi{one.upperBound.x, one.upperBound.y};
      if (!any) {
        out = {lo, hi};
        any = true;
        continue;
      }
      out.min = {std::min(out.min.x, lo.x), std::min(out.min.y, lo.y)};
      out.max = {std::max(out.max.x, hi.x), std::max(out.max.y, hi.y)};
    }
  }
  // Without fixtures the result is an empty box at the transform's position, not one at the
  // origin.
  if (!any) {
    Vec2 p = transform->position();
    return {p, p};
  }
  return out;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  if (isNew) world->FlushNewColliders();
  for (const b2Fixture* f : fixtureList)
    if (f->TestPoint({worldPoint.x, worldPoint.y})) return true;
  return false;
}

QM_FIELDS(Collider2D, offset, isTrigger, sharedMaterial)

}  // namespace qm
