#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace quill {

// The tutorial hand that points at the next piece to touch.
class HandTut : public qm::Component {
 public:
  static inline HandTut* Instance = nullptr;

  // Shows the hand at `pos` in its parent's space.
  void SetUp(qm::Vec3 pos);
  void Hide();

  void Start() override;
  void OnDestroy() override;
};

}  // namespace quill
