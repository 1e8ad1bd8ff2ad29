/*
 * Owns the Box2D world and the lists of bodies, colliders and joints that feed it. Components
 * enter and leave those lists through Register and Unregister, each holding its own index, and
 * OnPhysicsStep walks them to sync, step, read back and dispatch contacts. Ignore rules are kept
 * per layer and per collider pair and combined in ShouldCollide. When Box2D destroys joints or
 * fixtures along with a body, the SayGoodbye callbacks clear the components' pointers to them.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace qm {

PhysicsWorld::PhysicsWorld() : world(b2Vec2(0.0f, -9.81f)), events(*this) {
  world.SetContactListener(&events);
  world.SetContactFilter(&events);
  world.SetDestructionListener(this);
  b2BodyDef def;
  ground = world.CreateBody(&def);
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally go before the systems; any still holding Box2D objects lose them here.
  for (Joint2D* j : joints) j->Lost();
  world.SetDestructionListener(nullptr);
  world.SetContactListener(nullptr);
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Current()->GetSystem<PhysicsWorld>(); }

Vec2 PhysicsWorld::gravity() const {
  b2Vec2 g = world.GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 g) { world.SetGravity(b2Vec2(g.x, g.y)); }

void PhysicsWorld::OnPhysicsStep(float dt) {
  // Index loops: a sync may register or drop entries (a layer change refilters, a rebuilt
  // collider re-registers in its slot).
  for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->PushPose();
  for (size_t i = 0; i < colliders.size(); ++i) colliders[i]->SyncBeforeStep();
  for (Collider2D* c : newColliders) c->isNew = false;
  newColliders.clear();
  // After bodies and colliders, because a joint being rebuilt measures anchors and angles from the
  // body poses.
  for (size_t i = 0; i < joints.size(); ++i) joints[i]->SyncBeforeStep();
  events.BeginStep();
  world.Step(dt, velocityIterations, positionIterations);
  for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->PullPose();
  // Last, so callbacks see transforms that already hold the stepped poses.
  events.Dispatch();
}

// ---- layers and pairs ---------------------------------------------------------------------

namespace {
bool ValidLayer(int l) { return l >= 0 && l < 32; }
}  // namespace

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
  // Both rows are written so the table stays symmetric and either order of arguments reads the
  // same: layers 2 and 5 set bit 5 in row 2 and bit 2 in row 5.
  uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  if (ignore) {
    layerIgnores[layerA] |= bitB;
    layerIgnores[layerB] |= bitA;
  } else {
    layerIgnores[layerA] &= ~bitB;
    layerIgnores[layerB] &= ~bitA;
  }
  RefilterAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
  return (layerIgnores[layerA] >> layerB) & 1u;
}

void PhysicsWorld::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
  if (!a || !b || a == b) return;
  // The lower address goes first so (a, b) and (b, a) share one entry.
  const Collider2D* lo = a < b ? a : b;
  const Collider2D* hi = a < b ? b : a;
  std::pair<const Collider2D*, const Collider2D*> key{lo, hi};
  if (ignore) {
    // The counts must match the stored pairs, so a repeated request changes nothing.
    if (!ignoredPairs.insert(key).second) return;
    ++a->ignoredPairCount;
    ++b->ignoredPairCount;
  } else {
    if (!ignoredPairs.erase(key)) return;
    --a->ignoredPairCount;
    --b->ignoredPairCount;
  }
  a->ApplyFilterAndSurface();
}

bool PhysicsWorld::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const {
  // A count of zero on either side settles it without searching the set.
  if (!a || !b || !a->ignoredPairCount || !b->ignoredPairCount) return false;
  return ignoredPairs.count(a < b ? std::make_pair(a, b) : std::make_pair(b, a)) > 0;
}

bool PhysicsWorld::ShouldCollide(const Collider2D* a, const Collider2D* b) const {
  if (GetIgnoreLayerCollision(a->gameObject->layer, b->gameObject->layer)) return false;
  return !GetIgnoreCollision(a, b);
}

void PhysicsWorld::FlushNewColliders() {
  if (newColliders.empty()) return;
  // A sync may rebuild, which never adds to this list while it is being walked.
  std::vector<Collider2D*> list;
  list.swap(newColliders);
  for (Collider2D* c : list) {
    c->isNew = false;
    if (c->worldSlot >= 0) c->SyncBeforeStep();
  }
}

// Refilter makes Box2D ask the contact filter again about existing contacts and look for new pairs
// in the next step.
void PhysicsWorld::RefilterAll() {
  for (Collider2D* c : colliders)
    for (b2Fixture* f : c->fixtureList) f->Refilter();
}

void PhysicsWorld::Teleport(b2Body* body, const b2Vec2& position, float radians) {
  events.Settle();
  body->SetTransform(position, radians);
}

// Removes what the world holds about a collider: its place among the new ones, its ignored pairs
// and its pending event references. A pair left behind could match a later collider at the same
// address.
void PhysicsWorld::ForgetCollider(Collider2D* c) {
  if (c->isNew) std::erase(newColliders, c);
  c->isNew = false;
  if (c->ignoredPairCount) {
    for (auto it = ignoredPairs.begin(); it != ignoredPairs.end();) {
      if (it->first == c || it->second == c) {
        const Collider2D* other = it->first == c ? it->second : it->first;
        // The partner's count must drop too; the cast is needed because the set stores const
        // pointers.
        --const_cast<Collider2D*>(other)->ignoredPairCount;
        it = ignoredPairs.erase(it);
      } else {
        ++it;
      }
    }
    c->ignoredPairCount = 0;
  }
  if (c->pendingEventRefs) events.Forget(c);
}

// ---- registration -------------------------------------------------------------------------

template <class T> void PhysicsWorld::Register(std::vector<T*>& list, T* item, int& slot) {
  if (slot >= 0) return;
  slot = static_cast<int>(list.size());
  list.push_back(item);
}

// Fills the gap with the last entry instead of shifting: removing A from [A, B, C] leaves [C, B]
// with C's worldSlot set to 0, so list order is not kept. The final reset to -1 also covers
// removing the last entry, whose own slot was just written back.
template <class T> void PhysicsWorld::Unregister(std::vector<T*>& list, T* item, int& slot) {
  if (slot < 0) return;
  auto i = static_cast<size_t>(slot);
  if (i < list.size() && list[i] == item) {
    list[i] = list.back();
    list[i]->worldSlot = slot;
    list.pop_back();
  }
  slot = -1;
}

// The template bodies live here, so the types used from other source files, such as Joint2D.cpp,
// are instantiated explicitly.
template void PhysicsWorld::Register<Rigidbody2D>(std::vector<Rigidbody2D*>&, Rigidbody2D*, int&);
template void PhysicsWorld::Unregister<Rigidbody2D>(std::vector<Rigidbody2D*>&, Rigidbody2D*, int&);
template void PhysicsWorld::Register<Collider2D>(std::vector<Collider2D*>&, Collider2D*, int&);
template void PhysicsWorld::Unregister<Collider2D>(std::vector<Collider2D*>&, Collider2D*, int&);
template void PhysicsWorld::Register<Joint2D>(std::vector<Joint2D*>&, Joint2D*, int&);
template void PhysicsWorld::Unregister<Joint2D>(std::vector<Joint2D*>&, Joint2D*, int&);

// Box2D calls this for joints it destroys with a body, not for DestroyJoint; the cleared pointer
// makes the next SyncBeforeStep rebuild.
void PhysicsWorld::SayGoodbye(b2Joint* joint) {
  if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) j->Lost();
}

void PhysicsWorld::SayGoodbye(b2Fixture* fixture) {
  auto* c = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
  if (!c) return;
  std::erase(c->fixtureList, fixture);
  if (c->fixtureList.empty()) c->isBuilt = false;
}

}  // namespace qm
