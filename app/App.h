#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace qm {

class Engine;
class RenderSystem;
class Window;

// The game's main loop. In a window: SDL events feed the input, frames run on the real
// clock (vsync, or a sleep to the target rate where vsync is missing), minimising pauses the
// game, closing the window quits. Headless (asked for, or when no window can be opened): no
// display, fixed 1/60 s frames, drawing into an offscreen image so screenshots still work.
class App {
 public:
  // Starts a level from "Mode/N"; the game sets it. Fills `errors` and returns false when the
  // level cannot be started.
  static inline std::function<bool(const std::string& level, std::vector<std::string>& errors)> levelLoader;

  explicit App(AppOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  // The process exit code.
  int Run();

 private:
  bool OpenWindow();
  bool LoadContent();
  void RunHeadless(int frames);
  void RunWindowed(int frames);
  // False when the window asked to close.
  bool PumpEvents();
  void UpdateWindowScale();
  void SetPaused(bool paused);
  bool Finish();

  AppOptions opt;
  bool sdlVideo = false;
  bool isPaused = false;
  std::unique_ptr<Window> window;
  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;
};

}  // namespace qm
