#pragma once
#include "engine/core/Component.h"

namespace quill {

// A point the camera of a scrolling gold round follows instead of the gold.
class FollowMarker : public qm::Component {
 public:
  void Awake() override;
};

}  // namespace quill
