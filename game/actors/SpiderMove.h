#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace quill {

// Moves its object at a constant velocity once a delay has passed: a spider letting itself
// down on its thread, a drifting prop. A kinematic body is moved as a body.
class SpiderMove : public qm::Component {
 public:
  qm::Vec3 move{};    // units per second
  float delay = 1;    // seconds before it starts

  void Update() override;

 private:
  // The move asked of a kinematic body for its next step.
  qm::Vec2 moveTarget{};
  float movedAt = 0;
  bool isMoving = false;
};

}  // namespace quill
