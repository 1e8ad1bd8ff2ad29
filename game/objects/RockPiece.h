#pragma once
#include "engine/core/Component.h"

namespace quill {

// A chip of stone from a broken rock: it shatters on the first creature it meets.
class RockPiece : public qm::Component {
 public:
  static constexpr int ShatterEffect = 5;

  void OnCollisionEnter2D(const qm::Collision2D& collision) override;
};

}  // namespace quill
