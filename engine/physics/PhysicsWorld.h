#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactEvents.h"

namespace qm {

class Collider2D;
class GameObject;
class Joint2D;
class Rigidbody2D;

// The scene's Box2D world as an engine system. Each fixed step: bring authored changes and
// moved transforms into Box2D, step, write simulated poses back to the transforms, then
// deliver the contact callbacks.
class PhysicsWorld final : public EngineSystem, private b2DestructionListener {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  // The current engine's world, created on first use.
  static PhysicsWorld& Get();

  void OnPhysicsStep(float dt) override;

  Vec2 gravity() const;
  void SetGravity(Vec2 g);
  int velocityIterations = 8;
  int positionIterations = 3;
  // Whether queries report trigger colliders.
  bool queriesHitTriggers = true;
  // Sorting order of an object's renderer for pointer picking; set by the render layer.
  std::function<int(GameObject*)> sortingOrderOf = [](GameObject*) { return 0; };

  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
  bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const;
  // Layer matrix and pair ignores together, as the contact filter applies them.
  bool ShouldCollide(const Collider2D* a, const Collider2D* b) const;

  b2World& box2d() { return world; }
  const b2World& box2d() const { return world; }
  // A static body at the origin, for joints without a connected body.
  b2Body* groundBody() const { return ground; }
  size_t trackedContactCount() const { return events.trackedCount(); }
  // Brings colliders built since the last step up to date with fields written right after
  // they were added, so queries in the same frame see them as configured.
  void FlushNewColliders();

 private:
  friend class Collider2D;
  friend class Joint2D;
  friend class Rigidbody2D;

  template <class T> static void Register(std::vector<T*>& list, T* item, int& slot);
  template <class T> static void Unregister(std::vector<T*>& list, T* item, int& slot);
  void ForgetCollider(Collider2D* c);
  // Every move of a Box2D body goes through here, so callbacks running at the time keep the
  // contact points they were given.
  void Teleport(b2Body* body, const b2Vec2& position, float radians);
  void RefilterAll();
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture* fixture) override;

  b2World world;
  b2Body* ground = nullptr;
  ContactEvents events;
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  std::vector<Collider2D*> newColliders;
  std::vector<Joint2D*> joints;
  uint32_t layerIgnores[32] = {};
  std::set<std::pair<const Collider2D*, const Collider2D*>> ignoredPairs;
};

}  // namespace qm
