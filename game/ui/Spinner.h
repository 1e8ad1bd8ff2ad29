#pragma once
#include "engine/core/Component.h"

namespace quill {

// Turns its element round and round (the light rays behind a winning hero), in real time.
class Spinner : public qm::Component {
 public:
  float degreesPerSecond = 12;

  void Update() override;
};

}  // namespace quill
