#pragma once
#include "engine/core/Component.h"

namespace quill {

class LiquidSpawner;

// Fades a liquid body's fill in and out, a step of 0.01 alpha per frame.
class AlphaChannelPicker : public qm::Component {
 public:
  qm::ObjectRef<LiquidSpawner> WSpawner;
  // +1 while fading in, -1 while fading out.
  float wise = 1;

  void Update() override;
};

}  // namespace quill
