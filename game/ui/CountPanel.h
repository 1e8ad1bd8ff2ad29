#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace quill {

// A counting question inside a level: the player steps a number up and down and submits it;
// the right count wins the level, any other loses it.
class CountPanel : public qm::Component {
 public:
  int current = 0;
  int target = 0;
  qm::ObjectRef<qm::Text> countText;

  void UpdateText(int dir);
  void Submit();
};

}  // namespace quill
