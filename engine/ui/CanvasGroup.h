#pragma once
#include "engine/core/Component.h"

namespace qm {

class GameObject;

// Settings for a whole subtree: its opacity, whether its controls respond and whether it
// catches pointer presses at all. Groups nest: alphas multiply, and a child group can only
// narrow what a parent group allows.
class CanvasGroup final : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  struct Effective {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // What the groups on `go` and its parents add up to.
  static Effective For(const GameObject* go);
};

}  // namespace qm
