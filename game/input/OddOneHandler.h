#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace quill {

// Spot the differences: every tap looks for an unfound pair under the finger, and the round
// is won when all pairs are found.
class OddOneHandler : public qm::Component {
 public:
  int totalPoint = 0;
  int current = 0;

  static constexpr float Reach = 0.3f;  // side of the square a tap searches

  void Start() override;
  void Update() override;
  // A tap at that world point.
  void Select(qm::Vec2 at);
};

}  // namespace quill
