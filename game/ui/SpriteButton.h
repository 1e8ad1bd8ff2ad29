#pragma once
#include "engine/core/Component.h"
#include "engine/reflect/ActionList.h"

namespace quill {

// A tappable piece of the level (not of the UI): a press on its collider runs `action`.
class SpriteButton : public qm::Component {
 public:
  qm::ActionList action;
  void OnPointerDown(const qm::PointerEventData&) override { action.Invoke(); }
};

}  // namespace quill
