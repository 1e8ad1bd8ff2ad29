#pragma once
#include "engine/core/Component.h"
#include "game/flow/IOnActivated.h"

namespace quill {

// A sliding door that a switch opens or, when `isShut`, closes. Triggered once only; the
// movement itself comes with the level objects.
class Door : public qm::Component, public IOnActivated {
 public:
  bool isShut = false;
  bool isActive = false;
  void OnActive() override {
    if (isActive) return;
    isActive = true;
  }
};

}  // namespace quill
