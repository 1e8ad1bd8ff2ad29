#pragma once
#include <bitset>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace qm {

// Shared by Input (queries, event intake) and InputSystem (applying events, callbacks).
struct InputState {
  struct Event {
    enum class Kind { PointerDown, PointerMove, PointerUp, ButtonDown, ButtonUp, KeyDown, KeyUp };
    Kind kind;
    int pointer = -1;  // pointer events
    int button = 0;    // mouse button events (the non-pointer buttons)
    Vec2 position;
    Key key = Key::Unknown;
  };
  struct Pointer {
    int id = 0;
    bool isHeld = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool isUiOwned = false;
    Vec2 position, pressPosition, frameStart, lastSent;
    Vec3 pressWorld;
    ObjectRef<GameObject> target;
  };

  std::vector<Event> queue;
  std::vector<Pointer> pointers;
  bool buttonHeld[3] = {}, buttonDown[3] = {}, buttonUp[3] = {};
  Vec2 mousePosition;
  std::bitset<static_cast<size_t>(Key::Count)> keyHeld, keyDown, keyUp;
  std::vector<Touch> touches;
  int primaryFinger = -1;
  // At intake: SDL finger → pointer id, so a finger keeps its id from down to up.
  std::unordered_map<int64_t, int> fingerIds;
  float scaleX = 1, scaleY = 1;

  static InputState& Get();
  Pointer* Find(int id);
};

}  // namespace qm
