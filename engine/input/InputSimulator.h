#pragma once
#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace qm {

class Engine;
class GameObject;

// Drives the game as a player would, for scenario tests: presses, moves and releases become
// SDL events handed to Input::HandleSdlEvent, the path the window's events take, and frames
// run on the engine. Pointer 0 is the mouse; pointers 1, 2, … are fingers. Screen points are
// pixels from the bottom-left; world points go through the main camera.
class InputSimulator {
 public:
  explicit InputSimulator(Engine& engine);

  // Queued for the next frame.
  void Press(Vec2 screen, int pointer = 0);
  void Move(Vec2 screen, int pointer = 0);
  void Release(int pointer = 0);
  void PressWorld(Vec2 world, int pointer = 0);
  void MoveWorld(Vec2 world, int pointer = 0);
  void KeyDown(Key k);
  void KeyUp(Key k);

  // These run frames.
  void Step(int frames = 1);
  void StepSeconds(float seconds);
  // Press on the object (its collider's middle, or its position), one frame, release, one frame.
  void Tap(GameObject* obj, int pointer = 0);
  void TapWorld(Vec2 world, int pointer = 0);
  // Press on the object, move `worldDelta` in world units over `frames` frames, release.
  void Swipe(GameObject* obj, Vec2 worldDelta, int frames = 6, int pointer = 0);
  void SwipeWorld(Vec2 from, Vec2 worldDelta, int frames = 6, int pointer = 0);
  // Key down, one frame, key up, one frame.
  void PressKey(Key k);

  // Where a tap on the object lands, in screen pixels.
  static Vec2 ScreenPointOf(const GameObject* obj);
  static Vec2 WorldToScreen(Vec2 world);

 private:
  void Button(Vec2 screen, int pointer, bool down);
  Engine* engine;
  Vec2 last[16];
};

}  // namespace qm
