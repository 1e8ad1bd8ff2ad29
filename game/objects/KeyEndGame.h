#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace qm {
class Transform;
}

namespace quill {

// The row of keys on the win screen: each key the player holds pops in, one after another,
// every time the screen is shown.
class KeyEndGame : public qm::Component {
 public:
  std::vector<qm::ObjectRef<qm::Transform>> keys;  // one icon per key that can be held

  static constexpr float PopFrom = 2;      // an icon lands from twice its size
  static constexpr float Ease = 0.2f;      // of the way to its size, each frame
  static constexpr float FadeRate = 2;     // alpha per second
  static constexpr float Shown = 0.99f;

  void OnEnable() override;

 private:
  qm::Routine DoShow(int count);
  qm::Routine DoPop(qm::ObjectRef<qm::Transform> icon);
};

}  // namespace quill
