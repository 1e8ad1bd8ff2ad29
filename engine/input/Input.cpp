/*
 * Translates SDL events into the engine's own queued events and answers the game's input queries,
 * both over one shared InputState. HandleSdlEvent converts positions and ids and appends to the
 * queue; it leaves the held, down and up flags alone. The queries read those flags, so an event
 * shows up in them only after the queue has been applied. ReleaseAll goes through the same queue,
 * while ClearState replaces the state at once.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/InputState.h"
#include "engine/render/Screen.h"

namespace qm {

InputState& InputState::Get() {
  static InputState state;
  return state;
}

// The result points into the state itself, not to a copy, and is null for an unknown id.
InputState::Pointer* InputState::Find(int id) {
  for (auto& p : pointers)
    if (p.id == id) return &p;
  return nullptr;
}

namespace {
InputState& S() { return InputState::Get(); }

// Checked before the button arrays are indexed; the valid values are those MouseButtonIndex gives:
// 0 left, 1 right, 2 middle.
bool ValidButton(int b) { return b >= 0 && b < 3; }

Key FromSdl(SDL_Keycode k) {
  // Relies on Key::A to Key::Z, and likewise the digits, being consecutive: SDLK_c is two past
  // SDLK_a, so it maps to Key::A + 2.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return Key::Unknown;
  }
}

// Window points (top-left origin) → screen pixels from the bottom-left.
Vec2 FromWindow(float x, float y) {
  // With a height of 720 and a scale of 2, window point (100, 50) becomes pixel (200, 620).
  return {x * S().scaleX, static_cast<float>(Screen::height) - y * S().scaleY};
}
// Fingers come as fractions of the window from its top-left: on a 1280 by 720 screen (0.5, 0.25)
// becomes (640, 540).
Vec2 FromNormalised(float x, float y) {
  return {x * static_cast<float>(Screen::width), (1.0f - y) * static_cast<float>(Screen::height)};
}

// Gives each finger the lowest free number from 1, as 0 is the mouse. If fingers 1 and 2 are down
// and 1 lifts, the next finger becomes 1 again. Without `create`, an unknown finger gives -1 and
// its event is dropped.
int FingerPointer(SDL_FingerID finger, bool create) {
  auto& ids = S().fingerIds;
  auto it = ids.find(finger);
  if (it != ids.end()) return it->second;
  if (!create) return -1;
  int id = 1;
  while (std::any_of(ids.begin(), ids.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
  ids[finger] = id;
  return id;
}

// SDL numbers the middle button before the right one, so the values can't simply be shifted.
int MouseButtonIndex(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}
}  // namespace

bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().buttonDown[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().buttonUp[b]; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && S().buttonHeld[b]; }
Vec2 Input::mousePosition() { return S().mousePosition; }
bool Input::GetKeyDown(Key k) { return k != Key::Unknown && k < Key::Count && S().keyDown[static_cast<size_t>(k)]; }
bool Input::GetKeyUp(Key k) { return k != Key::Unknown && k < Key::Count && S().keyUp[static_cast<size_t>(k)]; }
bool Input::GetKey(Key k) { return k != Key::Unknown && k < Key::Count && S().keyHeld[static_cast<size_t>(k)]; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
// An index out of range, negative ones included, throws std::out_of_range.
const Touch& Input::GetTouch(int index) { return S().touches.at(static_cast<size_t>(index)); }
const std::vector<Touch>& Input::touches() { return S().touches; }

void Input::SetWindowScale(float sx, float sy) {
  // A scale of zero or less becomes 1, as InputSimulator divides by these values.
  S().scaleX = sx > 0 ? sx : 1;
  S().scaleY = sy > 0 ? sy : 1;
}

bool Input::HandleSdlEvent(const SDL_Event& e) {
  using Kind = InputState::Event::Kind;
  auto& q = S().queue;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches reach us as finger events; SDL's mouse copies of them would double them.
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      int b = MouseButtonIndex(e.button.button);
      if (b < 0) return false;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      Vec2 p = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      // The left button travels as pointer 0, like a finger; the other two are plain button events
      // with no pointer, marked by -1.
      if (b == 0) q.push_back({down ? Kind::PointerDown : Kind::PointerUp, 0, 0, p, Key::Unknown});
      else q.push_back({down ? Kind::ButtonDown : Kind::ButtonUp, -1, b, p, Key::Unknown});
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      q.push_back({Kind::PointerMove, 0, 0, FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                   Key::Unknown});
      return true;
    case SDL_FINGERDOWN:
      q.push_back({Kind::PointerDown, FingerPointer(e.tfinger.fingerId, true), 0, FromNormalised(e.tfinger.x, e.tfinger.y),
                   Key::Unknown});
      return true;
    case SDL_FINGERMOTION: {
      int id = FingerPointer(e.tfinger.fingerId, false);
      if (id < 0) return false;
      q.push_back({Kind::PointerMove, id, 0, FromNormalised(e.tfinger.x, e.tfinger.y), Key::Unknown});
      return true;
    }
    case SDL_FINGERUP: {
      int id = FingerPointer(e.tfinger.fingerId, false);
      if (id < 0) return false;
      // The number is free again at once, so a finger landing before the queue is applied may
      // reuse it; the queue's order keeps this release ahead of that press.
      S().fingerIds.erase(e.tfinger.fingerId);
      q.push_back({Kind::PointerUp, id, 0, FromNormalised(e.tfinger.x, e.tfinger.y), Key::Unknown});
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat of a held key would otherwise count as fresh presses.
      if (e.key.repeat) return false;
      Key k = FromSdl(e.key.keysym.sym);
      if (k == Key::Unknown) return false;
      q.push_back({e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, -1, 0, {}, k});
      return true;
    }
    default:
      return false;
  }
}

void Input::ReleaseAll() {
  using Kind = InputState::Event::Kind;
  auto& s = S();
  for (auto& p : s.pointers)
    if (p.isHeld) s.queue.push_back({Kind::PointerUp, p.id, 0, p.position, Key::Unknown});
  // Starts at 1 because button 0 is released through its pointer above.
  for (int b = 1; b < 3; ++b)
    if (s.buttonHeld[b]) s.queue.push_back({Kind::ButtonUp, -1, b, s.mousePosition, Key::Unknown});
  for (size_t k = 0; k < s.keyHeld.size(); ++k)
    if (s.keyHeld[k]) s.queue.push_back({Kind::KeyUp, -1, 0, {}, static_cast<Key>(k)});
  // Later motion or lift events of these fingers are then ignored as unknown.
  s.fingerIds.clear();
}

void Input::ClearState(bool hooks) {
  // The window scale describes the window rather than the input, so it is carried over the reset.
  // The UI hooks are statics of Input, outside InputState, and need clearing by hand.
  float sx = S().scaleX, sy = S().scaleY;
  S() = InputState{};
  S().scaleX = sx;
  S().scaleY = sy;
  if (!hooks) return;
  uiHitTest = nullptr;
  uiDrag = nullptr;
  uiRelease = nullptr;
}

}  // namespace qm
