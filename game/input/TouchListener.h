#pragma once
#include "engine/core/Component.h"

namespace quill {

// A collider in front of a side pin that passes taps on to it, so that a bar half hidden
// behind stone can still be tapped.
class TouchListener : public qm::Component {
 public:
  void OnPointerDown(const qm::PointerEventData& e) override;
  void Press();
};

}  // namespace quill
