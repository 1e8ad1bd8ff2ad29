#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace qm {
class Camera;
}

namespace quill {

// Turns the pointer into a world position for every touch piece of a level (pins, side pins,
// touch zones), through the main camera.
class TouchHandler : public qm::Component {
 public:
  static inline qm::ObjectRef<qm::Camera> cam;

  void Start() override;

  // The pointer's screen position in the world, on the plane z = 0. The camera is looked up on
  // first use when no handler has started yet, and again whenever the one kept is gone.
  static qm::Vec3 GetMousePosition();
};

}  // namespace quill
