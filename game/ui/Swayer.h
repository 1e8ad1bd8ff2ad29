#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace quill {

// A gentle to-and-fro about where the element was laid out: it tilts by up to `angle`
// degrees, bobs up and down by `bob` canvas units and breathes by `pulse` of its size, once
// every `period` seconds of real time. `phase` (0..1) keeps neighbours out of step. The
// logo's quill, a flag on the castle, the moon.
class Swayer : public qm::Component {
 public:
  float angle = 5;
  float bob = 0;
  float pulse = 0;
  float period = 2;
  float phase = 0;

  void Awake() override;
  void Update() override;

 private:
  float time = 0;
  float restRotation = 0;
  qm::Vec2 restPosition;
  qm::Vec3 restScale{1, 1, 1};
};

}  // namespace quill
