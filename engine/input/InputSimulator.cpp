/*
 * Plays the part of the player by building SDL events and passing them to Input::HandleSdlEvent,
 * so simulated input takes the same path as real input. Press, Move, Release, KeyDown and KeyUp
 * just queue an event; nothing reacts until Step or StepSeconds runs the engine. The taps, swipes
 * and PressKey combine both, stepping after each event. `last` remembers where a pointer was,
 * because Release is given no position.
 */
#include "engine/input/InputSimulator.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace qm {

namespace {
// Bounds the index into `last`. A pointer outside the range still sends events, but its position
// isn't remembered.
constexpr int kMaxPointers = 16;

// Screen pixels (bottom-left) → window points (top-left), the inverse of what Input does.
float WindowX(Vec2 s) { return s.x / InputState::Get().scaleX; }
// With a height of 720 and a scale of 2, pixel y 620 gives window y 50, which Input turns back
// into 620.
float WindowY(Vec2 s) { return (static_cast<float>(Screen::height) - s.y) / InputState::Get().scaleY; }

// Must mirror FromSdl in Input. A key without an entry becomes SDLK_UNKNOWN, which HandleSdlEvent
// ignores.
SDL_Keycode ToSdl(Key k) {
  int v = static_cast<int>(k);
  if (k >= Key::A && k <= Key::Z) return SDLK_a + (v - static_cast<int>(Key::A));
  if (k >= Key::Num0 && k <= Key::Num9) return SDLK_0 + (v - static_cast<int>(Key::Num0));
  switch (k) {
    case Key::Escape: return SDLK_ESCAPE;
    case Key::Return: return SDLK_RETURN;
    case Key::Space: return SDLK_SPACE;
    case Key::Backspace: return SDLK_BACKSPACE;
    case Key::Tab: return SDLK_TAB;
    case Key::Left: return SDLK_LEFT;
    case Key::Right: return SDLK_RIGHT;
    case Key::Up: return SDLK_UP;
    case Key::Down: return SDLK_DOWN;
    default: return SDLK_UNKNOWN;
  }
}
}  // namespace

InputSimulator::InputSimulator(Engine& e) : engine(&e) { e.GetSystem<InputSystem>(); }

Vec2 InputSimulator::WorldToScreen(Vec2 world) {
  Camera* cam = Camera::main();
  // Without a main camera, world and screen coordinates are taken as the same; Swipe follows the
  // same rule.
  return cam ? Vec2(cam->WorldToScreenPoint(Vec3(world))) : world;
}

Vec2 InputSimulator::ScreenPointOf(const GameObject* obj) {
  Vec2 at = Vec2(obj->transform->position());
  // An object's origin can lie outside its collider, where a press would miss it, so the centre of
  // the bounds is used instead.
  if (auto* c = obj->GetComponent<Collider2D>(); c && !c->OverlapPoint(at)) at = c->bounds().center();
  return WorldToScreen(at);
}

void InputSimulator::Button(Vec2 screen, int pointer, bool down) {
  SDL_Event e{};
  if (pointer == 0) {
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    // Has to differ from SDL_TOUCH_MOUSEID, or Input would drop the event as a copy of a touch.
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Mouse events carry whole window points, so a pixel may shift: at scale 2, x 101 gives 50.5,
    // rounds to 51 and arrives as 102. Fingers use fractions and avoid this rounding.
    e.button.x = static_cast<Sint32>(std::lround(WindowX(screen)));
    e.button.y = static_cast<Sint32>(std::lround(WindowY(screen)));
  } else {
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    // Input numbers fingers itself in the order they land, so pointer 2 pressed alone is seen by
    // the game as pointer 1.
    e.tfinger.fingerId = pointer;
    e.tfinger.x = screen.x / static_cast<float>(Screen::width);
    e.tfinger.y = 1.0f - screen.y / static_cast<float>(Screen::height);
    e.tfinger.pressure = down ? 1.0f : 0.0f;
  }
  Input::HandleSdlEvent(e);
}

void InputSimulator::Press(Vec2 screen, int pointer) {
  if (pointer >= 0 && pointer < kMaxPointers) last[pointer] = screen;
  Button(screen, pointer, true);
}

void InputSimulator::Release(int pointer) {
  // Lifts at the last pressed or moved position; a pointer outside the range lifts at (0, 0).
  Button(pointer >= 0 && pointer < kMaxPointers ? last[pointer] : Vec2{}, pointer, false);
}

void InputSimulator::Move(Vec2 screen, int pointer) {
  // Read before `last` is overwritten, since the relative motion below needs the old position.
  Vec2 from = pointer >= 0 && pointer < kMaxPointers ? last[pointer] : screen;
  if (pointer >= 0 && pointer < kMaxPointers) last[pointer] = screen;
  SDL_Event e{};
  if (pointer == 0) {
    e.type = SDL_MOUSEMOTION;
    e.motion.which = 0;
    e.motion.x = static_cast<Sint32>(std::lround(WindowX(screen)));
    e.motion.y = static_cast<Sint32>(std::lround(WindowY(screen)));
    e.motion.xrel = static_cast<Sint32>(std::lround(screen.x - from.x));
    // The sign is turned because SDL's y grows downward.
    e.motion.yrel = static_cast<Sint32>(std::lround(from.y - screen.y));
  } else {
    e.type = SDL_FINGERMOTION;
    e.tfinger.fingerId = pointer;
    e.tfinger.x = screen.x / static_cast<float>(Screen::width);
    e.tfinger.y = 1.0f - screen.y / static_cast<float>(Screen::height);
    e.tfinger.dx = (screen.x - from.x) / static_cast<float>(Screen::width);
    e.tfinger.dy = (from.y - screen.y) / static_cast<float>(Screen::height);
    e.tfinger.pressure = 1.0f;
  }
  Input::HandleSdlEvent(e);
}

void InputSimulator::PressWorld(Vec2 world, int pointer) { Press(WorldToScreen(world), pointer); }
void InputSimulator::MoveWorld(Vec2 world, int pointer) { Move(WorldToScreen(world), pointer); }

void InputSimulator::KeyDown(Key k) {
  // Zeroing the event leaves `repeat` at 0, so Input takes it as a fresh press.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = ToSdl(k);
  Input::HandleSdlEvent(e);
}

void InputSimulator::KeyUp(Key k) {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  e.key.keysym.sym = ToSdl(k);
  Input::HandleSdlEvent(e);
}

void InputSimulator::Step(int frames) { engine->RunFrames(frames); }
void InputSimulator::StepSeconds(float seconds) { engine->RunSeconds(seconds); }

void InputSimulator::TapWorld(Vec2 world, int pointer) {
  PressWorld(world, pointer);
  // Press and release must fall in different frames for the game to see the pointer held in
  // between.
  Step();
  Release(pointer);
  Step();
}

void InputSimulator::Tap(GameObject* obj, int pointer) {
  Press(ScreenPointOf(obj), pointer);
  Step();
  Release(pointer);
  Step();
}

void InputSimulator::SwipeWorld(Vec2 from, Vec2 worldDelta, int frames, int pointer) {
  PressWorld(from, pointer);
  Step();
  // Ensures at least one move, and no division by zero, when `frames` is zero or negative.
  int n = frames > 0 ? frames : 1;
  for (int i = 1; i <= n; ++i) {
    // Each point is worked out from the start, so errors don't add up and the last move has the
    // full delta. A delta of (4, 0) over 4 frames visits 1, 2, 3 and 4 units from the start. The
    // camera is consulted anew at every move.
    MoveWorld(from + worldDelta * (static_cast<float>(i) / static_cast<float>(n)), pointer);
    Step();
  }
  Release(pointer);
  Step();
}

void InputSimulator::Swipe(GameObject* obj, Vec2 worldDelta, int frames, int pointer) {
  Camera* cam = Camera::main();
  Vec2 start = ScreenPointOf(obj);
  // Goes back to world coordinates because SwipeWorld adds a world delta to its start.
  SwipeWorld(cam ? Vec2(cam->ScreenToWorldPoint(Vec3(start))) : start, worldDelta, frames, pointer);
}

void InputSimulator::PressKey(Key k) {
  KeyDown(k);
  // Lets the press take effect before the release is queued, so the key is held between the two.
  Step();
  KeyUp(k);
  Step();
}

}  // namespace qm
