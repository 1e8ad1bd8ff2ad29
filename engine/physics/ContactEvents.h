#pragma once
#include <cstdint>
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "engine/core/Math.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PointerIndex.h"

namespace qm {

class Collider2D;
class Component;
class GameObject;
class PhysicsWorld;

// Collects Box2D's contacts during a step (begin, end, solver impulses) and delivers the
// collision and trigger callbacks after it, when the world may be changed again. Callbacks
// may destroy or deactivate anything: every delivery re-checks both sides first.
class ContactEvents final : public b2ContactListener, public b2ContactFilter {
 public:
  explicit ContactEvents(PhysicsWorld& w) : world(w) {}

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

  void BeginStep() { ++step; }
  void Dispatch();
  // A body is about to move under the callbacks: the delivery in progress keeps the points
  // it had when its callbacks began.
  void Settle();
  // Fills a view's points on its first read.
  void ReadPoints(const Collision2D& view);
  // The collider's memory is going away: no event may name it any more.
  void Forget(Collider2D* c);
  // Contacts under way between pairs someone listens to.
  size_t trackedCount() const { return index.size(); }

 private:
  enum class State : uint8_t { Free, Began, Touching, Ended };
  enum class Kind : uint8_t { Enter, Stay, Exit };
  struct Record {
    b2Contact* contact = nullptr;  // null once Box2D has ended it
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    State state = State::Free;
    bool sensor = false;
    bool endedBeforeDelivery = false;
    int64_t impulseStep = -1;
    int64_t pointsStep = -1;  // the step whose dispatch the points below were worked out for
    float normalImpulse[Collision2D::MaxContacts] = {};
    float tangentImpulse[Collision2D::MaxContacts] = {};
    Vec2 relativeVelocity{};  // b's minus a's, when they met
    // World points of the contact: as worked out for the current dispatch, or, for a contact
    // that ended within the step it began, as they were when they met.
    int pointCount = 0;
    Vec2 normal{};
    Vec2 points[Collision2D::MaxContacts];
    float separations[Collision2D::MaxContacts] = {};
  };
  struct Pending {
    Kind kind;
    uint32_t record;
    Collider2D* a;
    Collider2D* b;
    bool sensor;
  };

  uint32_t NewRecord();
  void FreeRecord(uint32_t i);
  void Reference(Collider2D* c, int delta);
  void Fill(uint32_t record, bool forA, Kind kind, Collision2D& out);
  static void CapturePoints(Record& r);
  void FixPoints(Record& r);
  void Deliver(Pending& p);
  bool DeliverTo(Pending& p, bool toA, GameObject* target, const Collision2D* collision);
  static bool Receives(Component* c);
  void Hear(Collider2D* c);
  void WorkOutHearing(Collider2D* c);
  bool Heard(Collider2D* c);
  uint8_t HeardStays(Collider2D* c);

  PhysicsWorld& world;
  std::vector<Record> records;
  std::vector<uint32_t> freeRecords;
  PointerIndex index;
  std::vector<Pending> pending;
  std::vector<uint32_t> finished;
  int64_t step = 0;
  bool dispatching = false;
  uint32_t delivering = PointerIndex::None;  // the record whose callbacks are running
};

}  // namespace qm
