#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace qm {
class BoxCollider2D;
class Collider2D;
class Rigidbody2D;
}  // namespace qm

namespace quill {

class Hook;
class TopHook;

// One mouth of a pipe body. Each body has two mouths that know each other (`other`); a hose
// joins two mouths of different bodies (`connectedPipe`, both ways). Once a hose has joined
// its body, a mouth takes in whatever falls into it (drops, coins, any loose body) and gives
// it out at the far end of the chain of hoses.
class Connector : public qm::Component {
 public:
  qm::ObjectRef<qm::Transform> _transform;  // the mouth's visual, jittered after an intake
  qm::ObjectRef<Connector> other;
  qm::ObjectRef<Connector> connectedPipe;
  qm::ObjectRef<qm::Rigidbody2D> rb;         // where a hose end snaps, and how it turns
  qm::ObjectRef<qm::BoxCollider2D> bc;       // the intake trigger, off until available
  qm::ObjectRef<Hook> hook;
  bool doSuckIn = false;
  qm::ObjectRef<TopHook> topHook;            // the free end of a hose based here
  qm::Vec2 defaultPos{};
  std::vector<qm::ObjectRef<qm::GameObject>> objs;  // what passed this mouth: never twice
  bool isSucking = false;
  float timer = JitterEvery;
  qm::Vec2 ppp{};

  static constexpr float JitterEvery = 0.1f;
  static constexpr float JitterTime = 1.1f;
  static constexpr float OutSpeed = 2;
  static constexpr int MaxCrossings = 3;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(qm::Collider2D* other) override;

  // Hides this mouth's snap point and opens the body's other mouth.
  void ActiveConnector();
  void CheckAvailable();
  void SuckIn(qm::GameObject* obj);
  void SpitOut(qm::GameObject* obj, qm::Vec3 scale);
  void SpitOut(qm::GameObject* obj, qm::Vec3 scale, qm::Vec2 position, qm::Vec2 up);
  void StopSucking();
  // Where an object taken in here comes out: the mouth at the far end of the chain, or none
  // when the chain runs on past three hoses.
  Connector* FindExit() const;
  bool HasPassed(const qm::GameObject* obj) const;

 private:
  qm::Routine DoIntake(qm::ObjectRef<qm::GameObject> obj);
  qm::Vec2 Position() const;
};

}  // namespace quill
