#pragma once
#include "engine/core/Component.h"

namespace quill {

// Slides its element sideways at `speed` canvas units a second (real time) and, once past
// `to`, brings it back in at `from`: clouds crossing the home sky. Positions are the
// element's anchored x.
class Drifter : public qm::Component {
 public:
  float speed = 20;
  float from = -900;
  float to = 900;

  void Update() override;
};

}  // namespace quill
