#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/Touch.h"

union SDL_Event;

namespace qm {

// What the player does, read per frame. Events arrive through HandleSdlEvent (the app's event
// loop, and InputSimulator in tests, both build SDL events) and take effect at the start of
// the next frame, when the InputSystem applies them and sends the pointer callbacks.
//
// Screen positions are pixels from the bottom-left, y up. The mouse is pointer 0; fingers are
// pointers 1, 2, … in the order they went down. Mouse button 0 also follows the first finger
// (the primary pointer), so code that reads the button works with touches too.
class Input {
 public:
  // Per frame: went down this frame / went up this frame / is held.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetMouseButton(int button);
  static Vec2 mousePosition();
  static bool GetKeyDown(Key k);
  static bool GetKeyUp(Key k);
  static bool GetKey(Key k);
  // The device back button (Escape on desktop) went down this frame.
  static bool backButtonDown() { return GetKeyDown(Key::Escape); }

  static int touchCount();
  static const Touch& GetTouch(int index);
  static const std::vector<Touch>& touches();

  // Offered every press before the world: return true when the UI takes it. Presses the UI
  // takes are then followed by uiDrag every frame while held and uiRelease at the end,
  // and the world does not see them.
  static inline std::function<bool(const PointerEventData&)> uiHitTest;
  static inline std::function<void(const PointerEventData&)> uiDrag;
  static inline std::function<void(const PointerEventData&)> uiRelease;

  // SDL window coordinates → screen pixels (high-DPI windows draw more pixels than points).
  static void SetWindowScale(float sx, float sy);
  // Queues an SDL mouse, finger or key event; others are ignored. False if ignored.
  static bool HandleSdlEvent(const SDL_Event& e);
  // Lifts every held pointer and key (focus lost: their releases would never come).
  static void ReleaseAll();
  // Forgets every pointer, key and queued event (a new engine starts clean); with
  // `hooks`, the UI hooks too (the engine that owned them is gone).
  static void ClearState(bool hooks);
};

}  // namespace qm
