#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Monkey.h"

namespace qm {

class Engine;
class RenderSystem;
class Window;

// The game's main loop. In a window (in the browser: a page's canvas, with the browser's frame
// callback as the loop): SDL events feed the input, frames run on the real
// clock (vsync, or a sleep to the target rate where vsync is missing), minimising pauses the
// game, closing the window quits. Headless (asked for, or when no window can be opened): no
// display, fixed 1/60 s frames, drawing into an offscreen image so screenshots still work.
class App {
 public:
  // Starts a level from "Mode/N"; the game sets it. Fills `errors` and returns false when the
  // level cannot be started.
  static inline std::function<bool(const std::string& level, std::vector<std::string>& errors)> levelLoader;
  // Plays a recorded replay (--replay FILE) on the engine; `afterFrame` shows each frame (its
  // argument: frames since the round was set up, -1 while the level loads) and returns false
  // to stop. Writes one line about the outcome into `report`;
  // true when the replay reached the outcome it expects. The game sets it.
  static inline std::function<bool(const std::string& file, Engine& engine, const std::function<bool(int)>& afterFrame,
                                   std::string& report)>
      replayRunner;

  // What --monkey plays besides the home screen, and how it starts one of them. The game sets it.
  static inline std::vector<Monkey::Round> monkeyRounds;
  static inline Monkey::RoundStarter monkeyRoundStarter;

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
#ifdef __EMSCRIPTEN__
  // The browser calls back once per display frame; the page must not block in a loop.
  void RunInBrowser();
  static void BrowserFrame(void* app);
  void StepBrowser();
  unsigned long long lastCounter = 0;
#endif
  // The --replay run; false when the replay missed its outcome or could not be played.
  bool RunReplay(bool windowed);
  // The --monkey run, headless; false on a stuck state or a round that would not start.
  bool RunMonkey();
  void StartEngine();
  // Waits out the rest of a 1/60 s frame begun at `start` where the window has no vsync.
  void PaceFrame(unsigned long long start);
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
