/*
 * Answers ray, sweep, overlap and picking queries against the current PhysicsWorld, and forwards
 * gravity and ignore settings to it. Raycasts go through Ray and overlaps through Overlap; both
 * flush newly added colliders first, then let a collector gather Box2D's fixture reports. Accept
 * is the shared filter that turns a fixture into a collider or rejects it by trigger state and
 * layer. BoxCast combines an overlap test at the start with shape casts against the fixtures in
 * the swept area.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace qm {

namespace {

// Longest ray or sweep a query takes; the levels are a few dozen units across.
constexpr float MaxQueryDistance = 1.0e4f;

Vec2 V2(const b2Vec2& v) { return {v.x, v.y}; }
b2Vec2 B2(Vec2 v) { return {v.x, v.y}; }

// The collider behind a fixture if the query may report it.
Collider2D* Accept(b2Fixture* f, uint32_t layerMask, bool hitTriggers) {
  auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
  if (!c) return nullptr;
  if (f->IsSensor() && !hitTriggers) return nullptr;
  int layer = c->gameObject->layer;
  // The range test comes first because shifting a 32-bit mask by a negative amount, or by 32 or
  // more, is undefined.
  if (layer < 0 || layer > 31 || !((layerMask >> layer) & 1u)) return nullptr;
  return c;
}

RaycastHit2D MakeHit(Collider2D* c, Vec2 point, Vec2 normal, float fraction, float length) {
  RaycastHit2D h;
  h.collider = c;
  h.rigidbody = c->attachedRigidbody();
  h.gameObject = c->gameObject;
  h.transform = c->transform;
  h.point = point;
  h.normal = normal;
  h.fraction = fraction;
  // The fraction is the share of the cast covered: 0.25 of a length of 8 is a distance of 2.
  h.distance = fraction * length;
  return h;
}

class RayCollector final : public b2RayCastCallback {
 public:
  RayCollector(uint32_t mask, bool triggers, bool all, float length)
      : layerMask(mask), hitTriggers(triggers), collectAll(all), rayLength(length) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = Accept(f, layerMask, hitTriggers);
    // -1 skips this fixture and leaves the ray at its present length.
    if (!c) return -1;
    RaycastHit2D h = MakeHit(c, V2(point), V2(normal), fraction, rayLength);
    if (collectAll) {
      hits.push_back(h);
      // 1 keeps the full ray, so farther fixtures are still reported.
      return 1;
    }
    if (hits.empty())
      hits.push_back(h);
    else
      hits[0] = h;
    // Clips the ray at this hit, so a later report is no farther and may replace the stored one:
    // hits at 0.8 and then 0.3 leave 0.3.
    return fraction;
  }
  std::vector<RaycastHit2D> hits;

 private:
  uint32_t layerMask;
  bool hitTriggers;
  bool collectAll;
  float rayLength;
};

// Fixtures whose shape overlaps a test shape (or contains a point when there is none).
class OverlapCollector final : public b2QueryCallback {
 public:
  OverlapCollector(const b2Shape* s, const b2Transform& x, Vec2 p, uint32_t mask, bool triggers, bool all)
      : shape(s), xf(x), point(p), layerMask(mask), hitTriggers(triggers), collectAll(all) {}
  bool ReportFixture(b2Fixture* f) override {
    Collider2D* c = Accept(f, layerMask, hitTriggers);
    if (!c || Touches(f) == false) return true;
    // A collider may own several fixtures but is listed once.
    if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    // False ends the query, so a single-result search stops at its first match.
    return collectAll;
  }
  std::vector<Collider2D*> found;

 private:
  bool Touches(b2Fixture* f) const {
    if (!shape) return f->TestPoint(B2(point));
    const b2Shape* other = f->GetShape();
    // A chain shape has one child per edge, and each child is tested on its own.
    for (int32 i = 0; i < other->GetChildCount(); ++i)
      if (b2TestOverlap(shape, 0, other, i, xf, f->GetBody()->GetTransform())) return true;
    return false;
  }
  const b2Shape* shape;
  b2Transform xf;
  Vec2 point;
  uint32_t layerMask;
  bool hitTriggers;
  bool collectAll;
};

std::vector<Collider2D*> Overlap(const b2Shape* shape, const b2Transform& xf, Vec2 point, uint32_t mask, bool all,
                                 bool withTriggers = false) {
  PhysicsWorld& w = PhysicsWorld::Get();
  w.FlushNewColliders();
  b2AABB box;
  if (shape) {
    shape->ComputeAABB(&box, xf, 0);
  } else {
    // A point gets a box 0.0002 across just to find candidates; Touches then makes the exact test.
    box.lowerBound = B2(point) - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = B2(point) + b2Vec2(1e-4f, 1e-4f);
  }
  OverlapCollector q(shape, xf, point, mask, withTriggers || w.queriesHitTriggers, all);
  w.box2d().QueryAABB(&q, box);
  // A member is not moved out implicitly on return; without the move the vector would be copied.
  return std::move(q.found);
}

std::vector<RaycastHit2D> Ray(Vec2 origin, Vec2 direction, float distance, uint32_t mask, bool all) {
  Vec2 dir = direction.Normalized();
  // Turns the default infinite distance into a finite 10000, since the end point is computed from
  // it.
  float length = std::min(distance, MaxQueryDistance);
  // Written as a negation so a NaN distance is refused along with zero and negative ones.
  if (dir == Vec2{} || !(length > 0)) return {};
  PhysicsWorld& w = PhysicsWorld::Get();
  w.FlushNewColliders();
  RayCollector rc(mask, w.queriesHitTriggers, all, length);
  w.box2d().RayCast(&rc, B2(origin), B2(origin + dir * length));
  // Box2D reports fixtures in no particular order.
  if (all)
    std::sort(rc.hits.begin(), rc.hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
  return std::move(rc.hits);
}

// SetAsBox takes half sizes: 2 by 1 gives 1 and 0.5, with b2_linearSlop as the floor so a flat
// size still makes a polygon. The angle is baked into the vertices, which is why callers pass an
// unrotated transform.
b2PolygonShape BoxShape(Vec2 size, float angle) {
  b2PolygonShape s;
  s.SetAsBox(std::max(size.x * 0.5f, b2_linearSlop), std::max(size.y * 0.5f, b2_linearSlop), b2Vec2_zero,
             angle * Mathf::Deg2Rad);
  return s;
}

}  // namespace

Vec2 Physics2D::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics2D::SetGravity(Vec2 g) { PhysicsWorld::Get().SetGravity(g); }
bool Physics2D::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool on) { PhysicsWorld::Get().queriesHitTriggers = on; }

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Get().IgnoreLayerCollision(a, b, ignore); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return PhysicsWorld::Get().GetIgnoreLayerCollision(a, b); }
void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) { PhysicsWorld::Get().IgnoreCollision(a, b, ignore); }
bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) {
  return PhysicsWorld::Get().GetIgnoreCollision(a, b);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  auto hits = Ray(origin, direction, distance, layerMask, false);
  return hits.empty() ? RaycastHit2D{} : hits[0];
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  return Ray(origin, direction, distance, layerMask, true);
}

RaycastHit2D Physics2D::BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                                uint32_t layerMask) {
  b2PolygonShape box = BoxShape(size, angle);
  b2Transform start(B2(origin), b2Rot(0));
  Vec2 dir = direction.Normalized();
  // A zero direction means no travel, leaving just the overlap test; an infinite distance becomes
  // 10000.
  float length = dir == Vec2{} ? 0 : std::min(std::max(distance, 0.0f), MaxQueryDistance);
  PhysicsWorld& w = PhysicsWorld::Get();
  w.FlushNewColliders();

  // Already touching at the start: a hit at fraction 0.
  std::vector<Collider2D*> atStart = Overlap(&box, start, origin, layerMask, false);
  // The overlap test yields no contact point or normal, so the origin and the reverse of the
  // travel are used.
  if (!atStart.empty()) return MakeHit(atStart[0], origin, -dir, 0, length);
  if (length <= 0) return {};

  // Joins the bounds at both ends to cover the sweep: a 2 by 2 box going 10 to the right from x =
  // 0 searches x from about -1 to 11.
  b2AABB from, to;
  box.ComputeAABB(&from, start, 0);
  box.ComputeAABB(&to, b2Transform(B2(origin + dir * length), b2Rot(0)), 0);
  from.Combine(to);
  struct Candidates final : b2QueryCallback {
    std::vector<b2Fixture*> list;
    bool ReportFixture(b2Fixture* f) override {
      list.push_back(f);
      return true;
    }
  } candidates;
  w.box2d().QueryAABB(&candidates, from);

  RaycastHit2D best;
  // Above the 0 to 1 range of a cast, so the first hit is taken.
  float bestFraction = 2;
  b2ShapeCastInput in;
  // The moving box stays proxy B throughout; the loop swaps just the target side.
  in.proxyB.Set(&box, 0);
  in.transformB = start;
  in.translationB = B2(dir * length);
  for (b2Fixture* f : candidates.list) {
    Collider2D* c = Accept(f, layerMask, w.queriesHitTriggers);
    if (!c) continue;
    const b2Shape* s = f->GetShape();
    for (int32 i = 0; i < s->GetChildCount(); ++i) {
      in.proxyA.Set(s, i);
      in.transformA = f->GetBody()->GetTransform();
      b2ShapeCastOutput out;
      // On a tie the earlier candidate is kept.
      if (!b2ShapeCast(&out, &in) || out.lambda >= bestFraction) continue;
      bestFraction = out.lambda;
      // The output normal points from the target towards the swept box.
      best = MakeHit(c, V2(out.point), V2(out.normal), out.lambda, length);
    }
  }
  return best;
}

// Collects every match and returns the first in Box2D's query order, which need not be the
// nearest.
Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) {
  auto all = Physics2D::OverlapCircleAll(center, radius, layerMask);
  return all.empty() ? nullptr : all[0];
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask) {
  b2CircleShape circle;
  circle.m_radius = std::max(radius, 0.0f);
  return Overlap(&circle, b2Transform(B2(center), b2Rot(0)), center, layerMask, true);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
  auto all = Overlap(nullptr, b2Transform(b2Vec2(0, 0), b2Rot(0)), point, layerMask, false);
  return all.empty() ? nullptr : all[0];
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, uint32_t layerMask) {
  return Overlap(nullptr, b2Transform(b2Vec2(0, 0), b2Rot(0)), point, layerMask, true);
}

Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, float angle, uint32_t layerMask) {
  b2PolygonShape box = BoxShape(size, angle);
  auto all = Overlap(&box, b2Transform(B2(center), b2Rot(0)), center, layerMask, false);
  return all.empty() ? nullptr : all[0];
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angle, uint32_t layerMask) {
  b2PolygonShape box = BoxShape(size, angle);
  return Overlap(&box, b2Transform(B2(center), b2Rot(0)), center, layerMask, true);
}

Collider2D* Physics2D::PickTopmost(Vec2 worldPoint) {
  PhysicsWorld& w = PhysicsWorld::Get();
  Collider2D* best = nullptr;
  int bestOrder = 0;
  float bestDepth = 0;
  // The last argument reports triggers even when queriesHitTriggers is off.
  for (Collider2D* c : Overlap(nullptr, b2Transform(b2Vec2(0, 0), b2Rot(0)), worldPoint, AllLayers, true, true)) {
    // With the callback unset every object counts as order 0, leaving depth to decide.
    int order = w.sortingOrderOf ? w.sortingOrderOf(c->gameObject) : 0;
    float depth = c->transform->position().z;
    // Orders 5 and 5 with z 0 and -1 pick the one at -1; the strict comparisons let the first
    // found keep a full tie.
    if (!best || order > bestOrder || (order == bestOrder && depth < bestDepth)) {
      best = c;
      bestOrder = order;
      bestDepth = depth;
    }
  }
  return best;
}

}  // namespace qm
