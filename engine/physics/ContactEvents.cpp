#include "engine/physics/ContactEvents.h"

#include <typeinfo>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace qm {

namespace {
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
Vec2 V2(const b2Vec2& v) { return {v.x, v.y}; }
Vec2 VelocityOf(const Collider2D* c) {
  const Rigidbody2D* rb = c->attachedRigidbody();
  return rb ? rb->velocity() : Vec2{};
}
uint8_t StayHook(bool sensor) { return sensor ? CollisionHooks::TriggerStay : CollisionHooks::CollisionStay; }
bool Gone(const GameObject* g) { return g->IsDestroyPending() || !g->activeInHierarchy(); }
// The objects that hear about a collider's contacts: its own, then the one holding its body.
GameObject* BodyObject(const Collider2D* c) {
  const Rigidbody2D* rb = c->attachedRigidbody();
  return rb && rb->gameObject != c->gameObject ? rb->gameObject : nullptr;
}
bool IsPhysics(const Component* c) {
  return c == c->transform || dynamic_cast<const Collider2D*>(c) || dynamic_cast<const Rigidbody2D*>(c) ||
         dynamic_cast<const Joint2D*>(c);
}
// Whether the objects still hold components of the types last seen, in the same order.
bool SameTypes(const std::vector<const std::type_info*>& seen, const GameObject* own, const GameObject* body) {
  size_t k = 0;
  for (const GameObject* g : {own, body}) {
    if (!g) continue;
    for (const auto& owned : g->Components()) {
      const Component& c = *owned;
      if (k >= seen.size() || seen[k++] != &typeid(c)) return false;
    }
  }
  return k == seen.size();
}
}  // namespace

// Asked for every tracked contact each step: only the first ask of a step looks at the objects.
inline void ContactEvents::Hear(Collider2D* c) {
  if (c->hearingStep != step) WorkOutHearing(c);
}

inline bool ContactEvents::Heard(Collider2D* c) {
  Hear(c);
  return c->isHeard;
}

inline uint8_t ContactEvents::HeardStays(Collider2D* c) {
  if (!c) return 0;
  Hear(c);
  return c->heardStays;
}

void ContactEvents::WorkOutHearing(Collider2D* c) {
  c->hearingStep = step;
  const GameObject* own = c->gameObject;
  const GameObject* body = BodyObject(c);
  if (body == c->hearingBody && SameTypes(c->hearingTypes, own, body)) return;
  c->hearingBody = body;
  c->hearingTypes.clear();
  c->isHeard = false;
  c->heardStays = 0;
  for (const GameObject* g : {own, body}) {
    if (!g) continue;
    for (const auto& owned : g->Components()) {
      const Component* comp = owned.get();
      c->hearingTypes.push_back(&typeid(*comp));
      if (IsPhysics(comp)) continue;
      c->isHeard = true;  // enabled or not: it may be switched on while the contact lasts
      c->heardStays |= CollisionHooks::StaysOf(typeid(*comp));
    }
  }
}

// ---- during the step -----------------------------------------------------------------------

bool ContactEvents::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  return !a || !b || world.ShouldCollide(a, b);
}

void ContactEvents::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  // Pairs nobody could hear (a pile of bare drops) are not tracked at all.
  if (!a || !b || (!Heard(a) && !Heard(b))) return;
  uint32_t i = NewRecord();
  Record& r = records[i];
  r.contact = contact;
  r.a = a;
  r.b = b;
  r.state = State::Began;
  r.sensor = fa->IsSensor() || fb->IsSensor();
  // Still the velocities from before the solver separates them.
  r.relativeVelocity = V2(fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity());
  // Kept in case the contact ends within this step, before anyone could ask.
  if (!r.sensor) CapturePoints(r);
  index.Insert(contact, i);
  Reference(a, 1);
  Reference(b, 1);
}

void ContactEvents::EndContact(b2Contact* contact) {
  uint32_t i = index.Find(contact);
  if (i == PointerIndex::None) return;
  index.Erase(contact);
  Record& r = records[i];
  // A callback removed a fixture: views not read yet still get the points of this dispatch.
  if (dispatching) FixPoints(r);
  r.contact = nullptr;
  if (r.state == State::Began)
    r.endedBeforeDelivery = true;
  else
    r.state = State::Ended;
}

void ContactEvents::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
  uint32_t i = index.Find(contact);
  if (i == PointerIndex::None) return;
  Record& r = records[i];
  if (r.impulseStep != step) {
    r.impulseStep = step;
    for (int k = 0; k < Collision2D::MaxContacts; ++k) r.normalImpulse[k] = r.tangentImpulse[k] = 0;
  }
  // The regular solve and any time-of-impact sub-steps of this step add up.
  int n = impulse->count < Collision2D::MaxContacts ? impulse->count : Collision2D::MaxContacts;
  for (int k = 0; k < n; ++k) {
    r.normalImpulse[k] += impulse->normalImpulses[k];
    r.tangentImpulse[k] += impulse->tangentImpulses[k];
  }
}

// ---- records -------------------------------------------------------------------------------

uint32_t ContactEvents::NewRecord() {
  if (!freeRecords.empty()) {
    uint32_t i = freeRecords.back();
    freeRecords.pop_back();
    records[i] = Record{};
    return i;
  }
  records.emplace_back();
  return static_cast<uint32_t>(records.size() - 1);
}

void ContactEvents::FreeRecord(uint32_t i) {
  Record& r = records[i];
  Reference(r.a, -1);
  Reference(r.b, -1);
  r = Record{};
  freeRecords.push_back(i);
}

void ContactEvents::Reference(Collider2D* c, int delta) {
  if (c) c->pendingEventRefs += delta;
}

void ContactEvents::Forget(Collider2D* c) {
  for (Record& r : records) {
    if (r.a == c) r.a = nullptr;
    if (r.b == c) r.b = nullptr;
  }
  for (Pending& p : pending) {
    if (p.a == c) p.a = nullptr;
    if (p.b == c) p.b = nullptr;
  }
  c->pendingEventRefs = 0;
}

// ---- after the step ------------------------------------------------------------------------

void ContactEvents::Dispatch() {
  if (dispatching) return;
  pending.clear();
  finished.clear();
  for (uint32_t i = 0; i < records.size(); ++i) {
    Record& r = records[i];
    switch (r.state) {
      case State::Free: break;
      case State::Began:
        pending.push_back({Kind::Enter, i, r.a, r.b, r.sensor});
        if (r.endedBeforeDelivery) {
          pending.push_back({Kind::Exit, i, r.a, r.b, r.sensor});
          r.state = State::Ended;
          finished.push_back(i);
        } else {
          r.state = State::Touching;
        }
        break;
      case State::Touching: {
        // Stays that nothing on either side handles are not delivered, and resting pairs that
        // Box2D has put to sleep stay quiet.
        if (!(HeardStays(r.a) & StayHook(r.sensor)) && !(HeardStays(r.b) & StayHook(r.sensor))) break;
        const b2Contact* c = r.contact;
        if (c->GetFixtureA()->GetBody()->IsAwake() || c->GetFixtureB()->GetBody()->IsAwake())
          pending.push_back({Kind::Stay, i, r.a, r.b, r.sensor});
        break;
      }
      case State::Ended:
        pending.push_back({Kind::Exit, i, r.a, r.b, r.sensor});
        finished.push_back(i);
        break;
    }
  }
  dispatching = true;
  for (size_t k = 0; k < pending.size(); ++k) Deliver(pending[k]);
  dispatching = false;
  pending.clear();
  for (uint32_t i : finished) FreeRecord(i);
}

bool ContactEvents::Receives(Component* c) { return c->enabled() && !c->IsDestroyPending(); }

namespace {
bool HasReceiver(const Collider2D* self, const GameObject* g) {
  for (const auto& owned : g->Components()) {
    const Component* c = owned.get();
    // The physics components on a drop never listen; skipping them keeps piles cheap.
    if (c == self || c == c->transform || c == self->attachedRigidbody()) continue;
    if (c->enabled() && !c->IsDestroyPending()) return true;
  }
  return false;
}
bool Wants(const Collider2D* self) {
  if (Gone(self->gameObject)) return false;
  if (HasReceiver(self, self->gameObject)) return true;
  const GameObject* body = BodyObject(self);
  return body && HasReceiver(self, body);
}
}  // namespace

void ContactEvents::Fill(uint32_t record, bool forA, Kind kind, Collision2D& out) {
  const Record& r = records[record];
  Collider2D* self = forA ? r.a : r.b;
  Collider2D* other = forA ? r.b : r.a;
  out.collider = other;
  out.otherCollider = self;
  out.rigidbody = other->attachedRigidbody();
  out.otherRigidbody = self->attachedRigidbody();
  out.gameObject = other->gameObject;
  out.transform = other->transform;
  out.relativeVelocity = kind == Kind::Enter ? (forA ? r.relativeVelocity : -r.relativeVelocity)
                                             : VelocityOf(other) - VelocityOf(self);
  out.isReceiverA = forA;
  out.record = record;
  out.count = 0;
  // An exit has no points; the others read theirs from the contact when first asked.
  out.source = kind == Kind::Exit ? nullptr : this;
}

void ContactEvents::CapturePoints(Record& r) {
  b2WorldManifold wm;
  r.contact->GetWorldManifold(&wm);
  r.pointCount = r.contact->GetManifold()->pointCount;
  r.normal = V2(wm.normal);
  for (int k = 0; k < r.pointCount; ++k) {
    r.points[k] = V2(wm.points[k]);
    r.separations[k] = wm.separations[k];
  }
}

void ContactEvents::FixPoints(Record& r) {
  // Without a contact the points are those kept when it ended (or began, within one step).
  if (r.pointsStep == step || !r.contact || r.sensor) return;
  CapturePoints(r);
  r.pointsStep = step;
}

void ContactEvents::Settle() {
  if (dispatching && delivering != PointerIndex::None) FixPoints(records[delivering]);
}

void ContactEvents::ReadPoints(const Collision2D& view) {
  Record& r = records[view.record];
  FixPoints(r);
  // Box2D's normal points from a to b; the receiver wants it pointing at itself.
  Vec2 normal = view.isReceiverA ? -r.normal : r.normal;
  bool fresh = r.impulseStep == step;
  view.count = r.pointCount;
  for (int k = 0; k < r.pointCount; ++k) {
    ContactPoint2D& p = view.points[k];
    p.point = r.points[k];
    p.normal = normal;
    p.separation = r.separations[k];
    p.normalImpulse = fresh ? r.normalImpulse[k] : 0;
    p.tangentImpulse = fresh ? r.tangentImpulse[k] : 0;
  }
}

void ContactEvents::Deliver(Pending& p) {
  if (!p.a || !p.b) return;
  if (p.kind == Kind::Stay && !records[p.record].contact) return;  // ended by an earlier callback
  bool wantA = Wants(p.a), wantB = Wants(p.b);
  if (p.kind == Kind::Stay) {
    wantA = wantA && (HeardStays(p.a) & StayHook(p.sensor));
    wantB = wantB && (HeardStays(p.b) & StayHook(p.sensor));
  }
  if (!wantA && !wantB) return;
  // Both views before any callback runs, so neither sees what the other side did; their
  // points are fixed before anything can move a body or end the contact (Settle, EndContact).
  Collision2D viewA, viewB;
  if (!p.sensor) {
    if (wantA) Fill(p.record, true, p.kind, viewA);
    if (wantB) Fill(p.record, false, p.kind, viewB);
  }
  delivering = p.record;
  for (int side = 0; side < 2; ++side) {
    bool toA = side == 0;
    if (!(toA ? wantA : wantB)) continue;
    Collider2D* self = toA ? p.a : p.b;
    if (!self) break;
    GameObject* own = self->gameObject;
    GameObject* body = BodyObject(self);
    if (!DeliverTo(p, toA, own, toA ? &viewA : &viewB)) continue;
    if (body) DeliverTo(p, toA, body, toA ? &viewA : &viewB);
  }
  delivering = PointerIndex::None;
}

bool ContactEvents::DeliverTo(Pending& p, bool toA, GameObject* target, const Collision2D* collision) {
  const auto& comps = target->Components();
  for (size_t k = 0; k < comps.size(); ++k) {
    // Any earlier callback may have destroyed or switched off either side.
    if (!p.a || !p.b) return false;
    Collider2D* self = toA ? p.a : p.b;
    Collider2D* other = toA ? p.b : p.a;
    if (Gone(self->gameObject) || Gone(target) || other->gameObject->IsDestroyPending()) return false;
    Component* c = comps[k].get();
    if (c == self || c == c->transform || c == self->attachedRigidbody() || !Receives(c)) continue;
    if (p.sensor) {
      switch (p.kind) {
        case Kind::Enter: c->OnTriggerEnter2D(other); break;
        case Kind::Stay: c->OnTriggerStay2D(other); break;
        case Kind::Exit: c->OnTriggerExit2D(other); break;
      }
    } else {
      switch (p.kind) {
        case Kind::Enter: c->OnCollisionEnter2D(*collision); break;
        case Kind::Stay: c->OnCollisionStay2D(*collision); break;
        case Kind::Exit: c->OnCollisionExit2D(*collision); break;
      }
    }
  }
  return true;
}

}  // namespace qm
