#pragma once
#include "engine/core/Component.h"

namespace quill {

// A puff of poison gas: grains from the pool that fall and pile; whoever touches them chokes
// (the characters decide). The grains stay until the pool takes them back.
class ToxicCloud : public qm::Component {
 public:
  int amount = 10;
  float gravity = 1;

  static constexpr int Kind = 1;  // of the rock pool

  void Start() override { Gen(); }
  void Gen();
};

}  // namespace quill
