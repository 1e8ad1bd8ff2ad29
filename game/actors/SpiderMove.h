#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace quill {

// Moves its object at a constant velocity once a delay has passed: a spider letting itself
// down on its thread, a drifting prop.
class SpiderMove : public qm::Component {
 public:
  qm::Vec3 move{};    // units per second
  float delay = 1;    // seconds before it starts

  void Update() override;
};

}  // namespace quill
