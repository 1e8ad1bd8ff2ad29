#pragma once
#include "engine/core/Math.h"

namespace qm {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// A finger on the screen this frame. Ended touches are listed in the frame they lift.
struct Touch {
  int fingerId = 0;  // the pointer id: 1, 2, …
  Vec2 position;     // pixels from the bottom-left
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace qm
