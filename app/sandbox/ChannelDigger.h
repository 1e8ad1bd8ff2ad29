#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/ErasableSprite.h"

namespace qm {

// Digs a channel through the erasable sprites on `layerMask` when the scene starts: round
// stamps `width` across every `step` world units along `points` (world positions).
class ChannelDigger : public Component {
 public:
  std::vector<Vec2> points;
  float width = 0.4f;
  float step = 0.05f;
  int layerMask = -1;

  void Start() override { Dig(); }
  void Dig();
};

}  // namespace qm
