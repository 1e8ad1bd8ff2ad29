#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class b2Body;
class b2Joint;
class b2World;

namespace qm {

class PhysicsWorld;
class Rigidbody2D;

// Base of the joints. It sits on an object with a Rigidbody2D and ties that body to
// `connectedBody`, or to the world when there is none. Anchors are in the local spaces of the
// two transforms (a world point when there is no connected body). Authored fields may be
// written at any time; the joint is rebuilt before the next step.
class Joint2D : public Component {
 public:
  ~Joint2D() override;

  // Authored.
  ObjectRef<Rigidbody2D> connectedBody;
  Vec2 anchor{};
  Vec2 connectedAnchor{};
  // On: `connectedAnchor` is computed, when the joint is built, to meet `anchor`.
  bool autoConfigureConnectedAnchor = true;
  bool enableCollision = false;

  Rigidbody2D* attachedRigidbody() const;
  b2Joint* joint() const { return b2joint; }
  // The joint's anchor in world units.
  Vec2 WorldAnchor() const;
  Vec2 WorldConnectedAnchor() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  struct Ends {
    b2Body* a;  // the connected body or the ground
    b2Body* b;  // this object's body
    Vec2 localAnchorA;
    Vec2 localAnchorB;
  };
  virtual b2Joint* Create(b2World& w, const Ends& ends) = 0;
  // What every kind of Box2D joint definition takes alike: the two bodies, their anchors and
  // whether the bodies still collide.
  template <class Def>
  void Connect(Def& d, const Ends& ends) const {
    d.bodyA = ends.a;
    d.bodyB = ends.b;
    d.localAnchorA = {ends.localAnchorA.x, ends.localAnchorA.y};
    d.localAnchorB = {ends.localAnchorB.x, ends.localAnchorB.y};
    d.collideConnected = enableCollision;
  }
  // Limits, motors and lengths that can change without rebuilding; true when applied.
  virtual bool ApplyLive() { return false; }
  virtual bool SettingsChanged() const = 0;
  virtual void RememberSettings() = 0;
  void Rebuild();

 private:
  friend class PhysicsWorld;
  void Destroy();
  void SyncBeforeStep();
  void Lost() { b2joint = nullptr; }

  PhysicsWorld* world = nullptr;
  b2Joint* b2joint = nullptr;
  int worldSlot = -1;
  Rigidbody2D* builtConnected = nullptr;
  Rigidbody2D* builtOwn = nullptr;
  Vec2 builtAnchor{};
  Vec2 builtConnectedAnchor{};
  bool builtCollision = false;
};

}  // namespace qm
