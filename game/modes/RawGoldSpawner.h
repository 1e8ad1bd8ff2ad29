#pragma once
#include "engine/core/Component.h"

namespace quill {

// Raw nuggets of a gold round: `amount` of them, heaped about it when its round is set up. A nugget
// counts once a coin has touched it and turned it into one.
class RawGoldSpawner : public qm::Component {
 public:
  static constexpr int NuggetKind = 4;  // the nuggets' kind in the rock pool
  int amount = 15;

  void Emit();
};

}  // namespace quill
