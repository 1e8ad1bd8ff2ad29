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
    float normalImpulse[Collision2D::MaxContacts] = {};
    float tangentImpulse[Collision2D::MaxContacts] = {};
    Vec2 relativeVelocity{};  // b's minus a's, when they met
    // The manifold when they met, for contacts that end within the step they began.
    int pointCount = 0;
    Vec2 normal{};
    Vec2 points[Collision2D::MaxContacts];
    float separations[Collision2D::MaxContacts] = {};
  };
  struct Manifold {
    int count = 0;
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
  void Fill(const Record& r, bool forA, Kind kind, const Manifold& m, Collision2D& out) const;
  static Manifold ManifoldOf(const Record& r);
  void Deliver(Pending& p);
  bool DeliverTo(Pending& p, bool toA, GameObject* target, const Collision2D* collision);
  static bool Receives(Component* c);
  static bool Listens(Collider2D* c);

  PhysicsWorld& world;
  std::vector<Record> records;
  std::vector<uint32_t> freeRecords;
  PointerIndex index;
  std::vector<Pending> pending;
  std::vector<uint32_t> finished;
  int64_t step = 0;
  bool dispatching = false;
};

}  // namespace qm
