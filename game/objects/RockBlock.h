#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace qm {
class Rigidbody2D;
}

namespace quill {

// A stone block in a tower: held still until the tower wakes, and frozen again while it lies
// far below the camera so buried stone costs nothing to simulate.
class RockBlock : public qm::Component {
 public:
  qm::Rigidbody2D* rb = nullptr;
  qm::Transform* cam = nullptr;
  bool isActive = false;

  static constexpr float FreezeBelow = 5;  // units under the camera

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  qm::Routine DoWake();
};

}  // namespace quill
