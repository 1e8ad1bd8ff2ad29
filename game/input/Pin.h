#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace qm {
class Collider2D;
}

namespace quill {

class TouchPin;

// The jam sensor on a pin's sliding body: while the pin slides, another pin's collider coming
// into the sensor's trigger jams it.
//
// Pins are kinematic bodies, and Box2D makes no contacts between two bodies that are not
// dynamic, so the sensor finds what enters its trigger itself: each physics step it asks which
// colliders overlap its trigger and treats the ones that did not overlap it the step before as
// entering.
class Pin : public qm::Component {
 public:
  qm::ObjectRef<TouchPin> touchPin;
  qm::ObjectRef<qm::Collider2D> parent;  // the collider of the pin's own body
  bool canDetect = false;

  void FixedUpdate() override;
  void OnDisable() override { inside.clear(); }
  // A collider came into the trigger.
  void Enter(qm::Collider2D* other);

 private:
  // The first trigger collider on this object: the sensor's shape.
  qm::Collider2D* Sensor() const;
  std::vector<qm::ObjectRef<qm::Collider2D>> inside;  // overlapping at the last step
};

}  // namespace quill
