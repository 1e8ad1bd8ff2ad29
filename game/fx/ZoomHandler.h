#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace quill {

// Lets the player resize a piece of the level with two fingers: the piece under the middle of
// the pinch grows and shrinks with the distance between the fingers, from its size when the
// pinch began. Any other number of fingers lets it go at the size it has.
class ZoomHandler : public qm::Component {
 public:
  qm::ObjectRef<qm::Camera> cam;  // the main camera when not set

  qm::Vec2 posA, posB, mid;
  qm::ObjectRef<qm::Transform> target;
  qm::Vec3 targetScale{1, 1, 1};
  float firstDist = 0;

  void Start() override;
  void Update() override;
};

}  // namespace quill
