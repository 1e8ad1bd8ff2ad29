#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace qm {

class Engine;

// quillmoor --monkey SECONDS: random taps, drags, swipes, back presses and pauses fed through
// the same SDL event path as a player's, in fixed 1/60 s frames, so one seed always plays the
// same run. It starts on the home screen and, at even intervals, sends the game to each shipped
// round in turn. A watchdog stops the run when the screen has not changed and no press reached
// anything for 30 s of game time, and names the seed that reproduces it.
class Monkey {
 public:
  static constexpr int StuckSeconds = 30;

  struct Round {
    std::string level;  // "Block/3"
    int round = -1;     // -1: whatever the mission resumes at
  };
  // Starts a round as the home screen's play button does; false when it cannot be started.
  using RoundStarter = std::function<bool(const Round&)>;

  enum class Outcome { Done, Stuck, Failed, Quit };

  Monkey(unsigned seed, std::vector<Round> rounds, RoundStarter start);

  // Plays on `engine` until `seconds` of game time have passed since the monkey began, calling
  // `afterFrame` after each frame, and writes progress lines and the outcome to stdout. Quit:
  // the game closed itself (its quit panel); Run may go on, on a game started afresh.
  Outcome Run(Engine& engine, int seconds, const std::function<void()>& afterFrame);

 private:
  void Act();
  void QueueGesture();
  void Finger(uint32_t type, float x, float y);
  void Key(uint32_t type);
  void CheckWatchdog(Engine& engine);
  static uint64_t ScreenSignature(Engine& engine);
  bool IsPressAccepted() const;
  void Report(int frame) const;

  Engine* engine = nullptr;
  unsigned seed;
  std::mt19937 rng;
  std::vector<Round> rounds;
  RoundStarter startRound;

  // The gesture in progress: one finger event (or back press, or pause toggle) per frame step.
  struct Step {
    int frame;
    enum class Kind { Down, Move, Up, Back, BackUp, Pause, Resume } kind;
    float x = 0, y = 0;
  };
  std::vector<Step> plan;
  int frame = 0;
  int64_t fingerId = 1;
  bool isPaused = false;
  int lastChangeFrame = 0;
  uint64_t lastSignature = 0;
  bool isStuck = false;
  long gestures = 0, accepted = 0, backs = 0, pauses = 0, roundsStarted = 0, quits = 0;
  size_t nextRound = 0;
};

}  // namespace qm
