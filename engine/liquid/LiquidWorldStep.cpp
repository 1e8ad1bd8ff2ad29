// The fixed step of LiquidWorld: predict, find neighbours, solve density, collide with the
// Box2D fixtures, then turn the moves into velocities with viscosity and cohesion.
#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/liquid/FixtureDistance.h"
#include "engine/liquid/LiquidWorld.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace qm {

namespace {

// Fixtures of the broad-phase under one box, each once (a chain reports one proxy per edge).
class FixtureGatherer final : public b2QueryCallback {
 public:
  explicit FixtureGatherer(std::vector<b2Fixture*>& out) : found(out) {}
  bool ReportFixture(b2Fixture* fixture) override {
    if (std::find(found.begin(), found.end(), fixture) == found.end()) found.push_back(fixture);
    return true;
  }

 private:
  std::vector<b2Fixture*>& found;
};

// Grid cells per side of a tile: one broad-phase query per tile of particles.
constexpr int TileCells = 4;

}  // namespace

void LiquidWorld::OnPhysicsStep(float dt) {
  contactList.clear();
  meetingList.clear();
  members.clear();
  for (size_t s = 0; s < meta.size(); ++s)
    if (IsSimulated(meta[s])) members.push_back(static_cast<int>(s));
  if (members.empty()) return;

  physics = Engine::Current() ? Engine::Current()->FindSystem<PhysicsWorld>() : nullptr;
  const Vec2 gravity = physics ? physics->gravity() : Vec2{0, -9.81f};
  Predict(dt, gravity);
  grid.Build(predicted, members, kernelRadius);
  for (int i = 0; i < iterations; ++i) SolveDensity();
  candidates.clear();
  tileStart.assign(1, 0);
  if (physics) GatherFixtures(physics->box2d());
  Collide(dt);
  Finish(dt);

  // Listeners may spawn, take or despawn particles; they see the lists as the step left them.
  if (onStepped) onStepped();
  if (onContact)
    for (const LiquidContact& c : contactList) onContact(c);
  if (onMeeting)
    for (const LiquidMeeting& m : meetingList) onMeeting(m);
}

void LiquidWorld::Predict(float dt, Vec2 gravity) {
  const size_t slots = positions.size();
  predicted.resize(slots);
  lambdas.resize(slots);
  densities.resize(slots);
  gradientSums.resize(slots);
  gradientSquares.resize(slots);
  corrections.resize(slots);
  blends.resize(slots);
  pulls.resize(slots);
  unmoved.resize(slots);
  meetsWith.resize(slots);
  materialOfSlot.resize(slots);
  for (int i : members) materialOfSlot[i] = meta[i].materialIndex;
  for (int i : members) {
    const LiquidMaterial& mat = materials[meta[i].materialIndex];
    Vec2 v = velocities[i] + gravity * (mat.gravityScale * dt);
    v *= 1 / (1 + dt * mat.drag);
    const float speed2 = v.SqrMagnitude();
    if (speed2 > mat.maxSpeed * mat.maxSpeed) v *= mat.maxSpeed / std::sqrt(speed2);
    velocities[i] = v;
    predicted[i] = positions[i] + v * dt;
  }
}

void LiquidWorld::SolveDensity() {
  const float h = kernelRadius, h2 = h * h;
  // The density kernel is poly6 and the gradient the spiky kernel's, each normalised in 2D
  // (4/(pi h^8) and 30/(pi h^5)); the densities here leave out the first factor, so the
  // gradient carries the ratio of the two.
  const float gradientScale = 7.5f * h2 * h / restDensity;
  const float self = h2 * h2 * h2;
  const float maxShift = 0.25f * restSpacing;
  const std::vector<NeighbourGrid::Pair>& pairs = grid.pairs();
  gradients.resize(pairs.size());
  for (int i : members) {
    densities[i] = self;
    gradientSums[i] = {};
    gradientSquares[i] = 0;
    corrections[i] = {};
  }
  for (size_t p = 0; p < pairs.size(); ++p) {
    const int a = pairs[p].a, b = pairs[p].b;
    const Vec2 d = predicted[a] - predicted[b];
    const float r2 = d.x * d.x + d.y * d.y;
    if (r2 >= h2) {
      gradients[p] = {};
      continue;
    }
    const float q = h2 - r2;
    densities[a] += q * q * q;
    densities[b] += q * q * q;
    const float r = std::sqrt(r2);
    // The gradient for b's constraint with respect to b's position, pointing from b to a; a's
    // is its opposite.
    const float w = r > 1e-6f ? (h - r) * (h - r) / r * gradientScale : 0;
    const Vec2 g = d * w;
    gradients[p] = g;
    gradientSums[a] += g;
    gradientSums[b] -= g;
    const float g2 = w * w * r2;
    gradientSquares[a] += g2;
    gradientSquares[b] += g2;
  }
  for (int i : members) {
    const float constraint = densities[i] / restDensity - 1;
    // Only pushing apart: a free surface must not pull itself into clumps.
    lambdas[i] =
        constraint > 0 ? -constraint / (gradientSquares[i] + gradientSums[i].SqrMagnitude() + relaxation) : 0;
  }
  for (size_t p = 0; p < pairs.size(); ++p) {
    const int a = pairs[p].a, b = pairs[p].b;
    const Vec2 term = gradients[p] * (lambdas[a] + lambdas[b]);
    const uint8_t ma = materialOfSlot[a], mb = materialOfSlot[b];
    if (ma == mb) {
      corrections[a] -= term;
      corrections[b] += term;
      continue;
    }
    // Where two materials press on each other the lighter one gives way, as a shared
    // constraint is split by inverse mass: lava sinks through water instead of resting on it.
    const float wa = 1 / materials[ma].particleMass, wb = 1 / materials[mb].particleMass;
    corrections[a] -= term * (2 * wa / (wa + wb));
    corrections[b] += term * (2 * wb / (wa + wb));
  }
  for (int i : members) {
    // Particles spawned on top of each other must come apart over a few steps, not fly apart.
    Vec2 dx = corrections[i];
    const float shift2 = dx.SqrMagnitude();
    if (shift2 > maxShift * maxShift) dx *= maxShift / std::sqrt(shift2);
    predicted[i] += dx;
  }
}

void LiquidWorld::GatherFixtures(b2World& box2d) {
  const int cellsX = grid.width(), cellsY = grid.height();
  tilesX = (cellsX + TileCells - 1) / TileCells;
  tilesY = (cellsY + TileCells - 1) / TileCells;
  const size_t tiles = static_cast<size_t>(tilesX) * tilesY;
  // A tile's box holds where its particles start and end the step, so a fast particle meets
  // what lies across its path.
  tileBoxes.resize(tiles);
  std::vector<b2AABB>& boxes = tileBoxes;
  tileUsed.assign(tiles, 0);
  std::vector<uint8_t>& isUsed = tileUsed;
  const float r = particleRadius() + 0.01f;
  for (size_t k = 0; k < members.size(); ++k) {
    const int cell = grid.CellOf(static_cast<int>(k));
    const size_t t = static_cast<size_t>(cell / cellsX / TileCells) * tilesX + (cell % cellsX) / TileCells;
    const int i = members[k];
    const b2Vec2 lo(std::min(positions[i].x, predicted[i].x) - r, std::min(positions[i].y, predicted[i].y) - r);
    const b2Vec2 hi(std::max(positions[i].x, predicted[i].x) + r, std::max(positions[i].y, predicted[i].y) + r);
    if (!isUsed[t]) {
      boxes[t].lowerBound = lo;
      boxes[t].upperBound = hi;
      isUsed[t] = 1;
    } else {
      boxes[t].lowerBound = b2Min(boxes[t].lowerBound, lo);
      boxes[t].upperBound = b2Max(boxes[t].upperBound, hi);
    }
  }
  tileStart.assign(tiles + 1, 0);
  std::vector<b2Fixture*>& found = tileFixtures;
  FixtureGatherer gatherer(found);
  for (size_t t = 0; t < tiles; ++t) {
    tileStart[t] = static_cast<int>(candidates.size());
    if (!isUsed[t]) continue;
    found.clear();
    box2d.QueryAABB(&gatherer, boxes[t]);
    // Moving bodies first, fixed ones last: a drop squeezed between a rock and a wall ends the
    // step out of the wall (the rock meets it again next step), never pushed into the wall.
    std::stable_partition(found.begin(), found.end(),
                          [](const b2Fixture* f) { return f->GetBody()->GetType() == b2_dynamicBody; });
    for (b2Fixture* f : found) {
      auto* collider = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
      if (collider) candidates.push_back({f, collider});
    }
  }
  tileStart[tiles] = static_cast<int>(candidates.size());
}

void LiquidWorld::Collide(float dt) {
  if (candidates.empty()) {
    for (int i : members) ForgetTouches(meta[i]);
    return;
  }
  const int cellsX = grid.width();
  std::vector<Collider2D*>& touched = touchedNow;
  for (size_t k = 0; k < members.size(); ++k) {
    const int cell = grid.CellOf(static_cast<int>(k));
    const size_t t = static_cast<size_t>(cell / cellsX / TileCells) * tilesX + (cell % cellsX) / TileCells;
    touched.clear();
    CollideOne(static_cast<int>(k), dt, candidates.data() + tileStart[t], candidates.data() + tileStart[t + 1], touched,
               contactList);
  }
}

void LiquidWorld::CollideOne(int k, float dt, const Candidate* begin, const Candidate* end,
                             std::vector<Collider2D*>& touched, std::vector<LiquidContact>& began) {
  const int i = members[k];
  Meta& m = meta[i];
  const float r = particleRadius();
  const float mass = materials[m.materialIndex].particleMass;
  const Vec2 start = positions[i];
  Vec2 p = predicted[i];
  // A touch holds while the particle stays within this of the outline, so a particle
  // resting on a piece, shivering by a hair, does not enter it again and again.
  const float keep = r * 1.25f;
  auto wasTouching = [&](Collider2D* c) {
    const auto* old = m.touching.data();
    return std::find(old, old + m.touchCount, c) != old + m.touchCount;
  };
  auto hold = [&](Collider2D* c) {
    if (std::find(touched.begin(), touched.end(), c) == touched.end()) touched.push_back(c);
  };
  auto touch = [&](Collider2D* c, bool isTrigger, Vec2 normal, float impulse) {
    if (std::find(touched.begin(), touched.end(), c) != touched.end()) return;
    touched.push_back(c);
    if (wasTouching(c)) return;
    began.push_back({{static_cast<uint32_t>(i), m.generation}, c, isTrigger, p - normal * r, normal, impulse});
  };
  for (const Candidate* c = begin; c != end; ++c) {
    b2Fixture& f = *c->fixture;
    if (physics->GetIgnoreLayerCollision(m.layer, c->collider->gameObject->layer)) continue;
    const bool isDynamic = f.GetBody()->GetType() == b2_dynamicBody;
    for (int child = 0; child < f.GetShape()->GetChildCount(); ++child) {
      const b2AABB& box = f.GetAABB(child);
      const float loX = std::min(start.x, p.x) - r, hiX = std::max(start.x, p.x) + r;
      const float loY = std::min(start.y, p.y) - r, hiY = std::max(start.y, p.y) + r;
      if (box.lowerBound.x > hiX || box.upperBound.x < loX || box.lowerBound.y > hiY || box.upperBound.y < loY)
        continue;
      FixtureDistance near;
      if (f.IsSensor()) {
        if (FixtureDistance::Measure(f, child, p, keep, near)) {
          if (near.distance < r)
            touch(c->collider, true, near.normal, 0);
          else if (wasTouching(c->collider))
            hold(c->collider);
        }
        continue;
      }
      const Vec2 before = p;
      // A move longer than the radius could step over a thin piece: follow the path first.
      const Vec2 move = p - start;
      bool isHit = false;
      if (move.SqrMagnitude() > r * r) {
        b2RayCastInput in;
        in.p1.Set(start.x, start.y);
        in.p2.Set(p.x, p.y);
        in.maxFraction = 1;
        b2RayCastOutput out;
        isHit = f.RayCast(&out, in, child);
        if (isHit) {
          near.normal = {out.normal.x, out.normal.y};
          p = start + move * out.fraction + near.normal * 0.001f;
        }
      }
      const bool isNear = FixtureDistance::Measure(f, child, p, keep, near);
      if (isNear && near.distance < r) {
        p += near.normal * (r - near.distance);
      } else if (!isHit) {
        if (isNear && wasTouching(c->collider)) hold(c->collider);
        continue;
      }
      Vec2 pushed = p - before;
      const Vec2 at = p - near.normal * r;
      // Like Box2D's own position correction, undoing an overlap gives no speed: the particle
      // leaves the piece no faster than the piece's surface moves, and the piece is pushed
      // only by what stopped the particle. Otherwise a rock appearing in a pool would throw
      // the drops around it (and itself) as if shot.
      const b2Vec2 bodyAt = f.GetBody()->GetLinearVelocityFromWorldPoint(b2Vec2(at.x, at.y));
      const float surfaceSpeed = std::max(0.0f, bodyAt.x * near.normal.x + bodyAt.y * near.normal.y);
      const float outSpeed = Vec2::Dot(p - start - unmoved[i], near.normal) / dt;
      if (outSpeed > surfaceSpeed) {
        const float excess = std::min(outSpeed - surfaceSpeed, std::max(0.0f, Vec2::Dot(pushed, near.normal)) / dt);
        unmoved[i] += near.normal * (excess * dt);
        pushed -= near.normal * (excess * dt);
      }
      const float impulse = mass * pushed.Magnitude() / dt;
      touch(c->collider, false, near.normal, impulse);
      if (isDynamic && impulse > 0)
        f.GetBody()->ApplyLinearImpulse(b2Vec2(-pushed.x * mass / dt, -pushed.y * mass / dt), b2Vec2(at.x, at.y), true);
    }
  }
  predicted[i] = p;
  m.touchCount = 0;
  for (Collider2D* c : touched)
    if (m.touchCount < MaxTouches) m.touching[m.touchCount++] = c;
  if (m.releasedBy && std::find(touched.begin(), touched.end(), m.releasedBy) == touched.end()) m.releasedBy = nullptr;
}

void LiquidWorld::Finish(float dt) {
  const float invDt = 1 / dt;
  for (int i : members) {
    velocities[i] = (predicted[i] - positions[i] - unmoved[i]) * invDt;
    unmoved[i] = {};
    blends[i] = {};
    pulls[i] = {};
    meetsWith[i] = -1;
  }
  const float h = kernelRadius, h2 = h * h, s = restSpacing;
  const float invRest = 1 / restDensity;
  const float touch2 = (s * 1.1f) * (s * 1.1f);
  // Cohesion pulls hardest halfway between the rest spacing and the kernel's reach.
  const float pullNorm = 4 / ((h - s) * (h - s));
  for (const NeighbourGrid::Pair& pair : grid.pairs()) {
    const int a = pair.a, b = pair.b;
    const Vec2 d = predicted[b] - predicted[a];
    const float r2 = d.x * d.x + d.y * d.y;
    if (r2 >= h2) continue;
    const float q = h2 - r2;
    const Vec2 blend = (velocities[b] - velocities[a]) * (q * q * q * invRest);
    blends[a] += blend;
    blends[b] -= blend;
    const float r = std::sqrt(r2);
    if (r > s) {
      const Vec2 pull = d * ((r - s) * (h - r) * pullNorm / r);
      pulls[a] += pull;
      pulls[b] -= pull;
    }
    if (r2 < touch2 && materialOfSlot[a] != materialOfSlot[b]) {
      if (meetsWith[a] < 0) meetsWith[a] = b;
      if (meetsWith[b] < 0) meetsWith[b] = a;
    }
  }
  for (int i : members) {
    Meta& m = meta[i];
    const LiquidMaterial& mat = materials[m.materialIndex];
    Vec2 v = velocities[i] + blends[i] * mat.viscosity + pulls[i] * (mat.cohesion * dt);
    const float speed2 = v.SqrMagnitude();
    if (speed2 > mat.maxSpeed * mat.maxSpeed) v *= mat.maxSpeed / std::sqrt(speed2);
    velocities[i] = v;
    positions[i] = predicted[i];
    const int other = meetsWith[i];
    if (other >= 0 && !m.wasMeeting)
      meetingList.push_back({{static_cast<uint32_t>(i), m.generation}, {static_cast<uint32_t>(other), meta[other].generation}});
    m.wasMeeting = other >= 0;
  }
}

}  // namespace qm
