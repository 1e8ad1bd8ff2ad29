#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace quill {

class FrostParticle;

// A puff of frost: light grains from the pool that fall and pile like a thin liquid. The first
// character it touches freezes, and the whole cloud melts.
class FrostCloud : public qm::Component {
 public:
  int amount = 10;
  float gravity = 1;
  std::vector<qm::ObjectRef<FrostParticle>> particles;

  static constexpr int Kind = 2;  // of the rock pool

  void Start() override { Gen(); }
  void Gen();
  void DeactiveAll();
};

}  // namespace quill
