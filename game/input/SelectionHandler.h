#pragma once
#include "engine/core/Component.h"

namespace quill {

// A picture the player taps as the answer to a round's question: the right one wins the round,
// any other loses it.
class SelectionHandler : public qm::Component {
 public:
  bool isCorrect = false;

  void OnPointerDown(const qm::PointerEventData& e) override;
};

}  // namespace quill
