#pragma once
#include "engine/core/Math.h"

namespace qm {

class GameObject;

// One pointer's press, drag or release as the object under it receives it. Screen positions
// are in pixels from the bottom-left; world positions come from the main camera at z = 0.
struct PointerEventData {
  int pointerId = 0;        // 0: the mouse; 1, 2, …: fingers in the order they went down
  Vec2 position;            // now
  Vec2 pressPosition;       // where the press began
  Vec2 delta;               // since the last event for this pointer (drags: the last frame)
  Vec3 worldPosition;
  Vec3 pressWorldPosition;
  GameObject* target = nullptr;  // the object pressed; null for presses the UI is offered
};

}  // namespace qm
