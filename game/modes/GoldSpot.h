#pragma once
#include "engine/core/Component.h"

namespace quill {

// Where a gold round's coins start: `amount` coins of kinds `from`..`to` (inclusive), heaped
// about the spot when its round is set up (the mission's copy wakes every round at once, and
// only the round being played may have gold). The camera of a scrolling round follows the
// last of them.
class GoldSpot : public qm::Component {
 public:
  int amount = 15;
  int from = 0;
  int to = 1;

  void Emit();
};

}  // namespace quill
