#pragma once

namespace qm {

// Marks a component that takes pointer presses on UI elements (buttons, scroll bars, touch
// surfaces). A press on the canvas goes to the nearest such component at or above the element
// hit, through the Component pointer callbacks: OnPointerDown, then OnDrag every frame while
// held, then OnPointerUp wherever the pointer lifts.
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
};

}  // namespace qm
