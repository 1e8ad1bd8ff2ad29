#pragma once
#include "engine/core/Component.h"

namespace quill {

// A point the camera of a scrolling gold round follows instead of the gold; it takes over
// when the round is set up, after the gold.
class FollowMarker : public qm::Component {
 public:
  void Follow();
};

}  // namespace quill
