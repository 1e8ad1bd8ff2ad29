#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Physics2D.h"

namespace qm {
class ParticleSystem;
}

namespace quill {

// A stalactite hanging from the ceiling, trembling a little. It watches the line below it
// (its right direction): when a creature walks under, it shakes loose and falls; what it lands
// on decides the rest (a falling rock crushes whoever it hits from above).
class SpikeRock : public qm::Component {
 public:
  qm::Vec3 position{};
  uint32_t mask = qm::Physics2D::AllLayers;
  qm::Vec2 vec{1, 0};
  float offset = 0.2f;
  qm::Transform* _transform = nullptr;  // child 0, the rock
  qm::ObjectRef<qm::ParticleSystem> ps1, ps2, ps3;  // idle dust, shaking dust, falling dust
  bool isActive = true;

  static constexpr int ShakeFrames = 40;

  void Start() override;
  void Update() override;

 private:
  qm::Routine DoWobble();
  qm::Routine DoCollapse();
  qm::Coroutine wobble;
};

}  // namespace quill
