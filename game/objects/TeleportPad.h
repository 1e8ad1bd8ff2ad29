#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace qm {
class Transform;
}

namespace quill {

class LiquidDrop;

// One of a pair of pads: whatever falls into one comes out of the other, coins, rocks and
// creatures as well as drops of water and lava. Each thing passes each pad once, so what
// comes out is not swallowed back when it drops into the pad it left.
class TeleportPad : public qm::Component {
 public:
  qm::ObjectRef<TeleportPad> other;
  std::vector<qm::ObjectRef<qm::GameObject>> objs;  // taken in or given out here
  qm::ObjectRef<qm::Transform> t;                   // the spinning swirl
  bool isQuick = false;  // pass at once rather than shrink in and grow out
  qm::Vec3 rot{0, 0, 1};  // degrees a frame

  static constexpr float ShrinkKeep = 0.8f;  // of the scale and of the way to the pad, each frame
  static constexpr float GrowKeep = 0.7f;
  static constexpr float Gone = 0.02f;

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(qm::Collider2D* collider) override;

  void SuckIn(qm::GameObject* obj);
  void SpitOut(qm::GameObject* obj, qm::Vec3 scale);

 private:
  bool Has(const qm::GameObject* obj) const;
  qm::Vec2 Mouth() const;
  qm::Routine DoShrink(qm::ObjectRef<qm::GameObject> obj, qm::Vec3 scale);
  qm::Routine DoGrow(qm::ObjectRef<qm::GameObject> obj, qm::Vec3 scale);
  qm::Routine DoPassDrop(qm::ObjectRef<LiquidDrop> drop);
};

}  // namespace quill
