#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace qm {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// A Box2D body driving its object's transform. The authored fields may be written at any
// time; a change reaches the body before the next step. Runtime state (velocity, forces,
// sleep) goes through the operations. Colliders on this object and on children without a
// body of their own become its fixtures.
class Rigidbody2D final : public Component {
 public:
  ~Rigidbody2D() override;

  // Authored.
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float mass = 1;  // the whole body's, however many colliders it has
  float gravityScale = 1;
  float drag = 0;  // linear damping
  float angularDrag = 0.05f;
  bool freezeRotation = false;
  // Off: the body leaves the simulation and the queries, keeping its state.
  bool simulated = true;

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  Vec2 position() const;
  float rotation() const;
  // Teleports the body and its transform.
  void SetPosition(Vec2 p);
  void SetRotation(float degrees);
  // Moves through velocity during the next step, so a kinematic body pushes what is in its
  // way; the body's own velocity is restored after that step.
  void MovePosition(Vec2 target);
  void MoveRotation(float degrees);

  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }
  void WakeUp();
  void Sleep();

  Vec2 worldCenterOfMass() const;
  b2Body* body() const { return b2body; }
  const std::vector<Collider2D*>& colliders() const { return attachedColliders; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Collider2D;
  friend class Joint2D;
  friend class PhysicsWorld;
  struct Applied {
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 0, gravityScale = 0, drag = 0, angularDrag = 0;
    bool freezeRotation = false, simulated = false;
    bool operator==(const Applied&) const = default;
  };

  b2Body* EnsureBody();
  Applied Authored() const;
  void ApplyAuthored();
  void RefreshMass();
  void PushPose();
  void PullPose();
  bool ShouldSimulate() const { return isLive && simulated; }
  void Release(bool reattach);
  void AttachChildColliders();

  PhysicsWorld* world = nullptr;
  b2Body* b2body = nullptr;
  std::vector<Collider2D*> attachedColliders;
  Applied applied;
  bool isLive = false;  // enabled on an active object
  bool wasAwake = true;
  int worldSlot = -1;
  // The pose last exchanged with the transform, to tell when code has moved the object.
  Vec3 syncedPosition{};
  float syncedRotation = 0;
  // Values set before the body exists.
  Vec2 pendingVelocity{};
  float pendingAngularVelocity = 0;
  // A move requested for the next step.
  bool hasMove = false, hasMoveRotation = false;
  Vec2 moveTarget{};
  float moveRotationTarget = 0;
  Vec2 velocityBeforeMove{};
  float angularVelocityBeforeMove = 0;
};

}  // namespace qm
