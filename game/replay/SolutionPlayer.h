#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/services/Services.h"
#include "game/replay/Solution.h"

namespace qm {
class Engine;
class InputSimulator;
}  // namespace qm

namespace quill {

class LevelStarter;

// Plays one recorded replay through the real game: the game scene, the level manager loading
// the mission, the round set up as a player reaches it, pointer events through the same input
// path as the window's, one fixed 1/60 s frame at a time. The verdict is the game's own: the
// round recorded as won, or the level lost (the lose screen asked for) before that.
//
// The platform services are stand-ins while a replay plays: every ping and web request is
// answered at once, so the game always finds itself online and no connection notice covers
// the round, whatever the machine's network does.
class SolutionPlayer {
 public:
  static constexpr float FrameTime = 1.0f / 60.0f;

  struct Result {
    Solution::Verdict verdict = Solution::Verdict::None;
    float seconds = 0;  // game time from the round's set-up to the verdict (or the limit)
    std::vector<std::string> errors;  // the replay could not be played at all
    std::string stateHash;  // StateHash of the level where the replay ended
  };

  SolutionPlayer(qm::Engine& engine, const Solution& solution, const Solution::Replay& replay);
  ~SolutionPlayer();
  SolutionPlayer(const SolutionPlayer&) = delete;
  SolutionPlayer& operator=(const SolutionPlayer&) = delete;

  // Loads the game scene and the level on the current engine. False with the reasons.
  bool Start(std::vector<std::string>& errors);
  // Queues the pointer events due and runs one frame. False once there is a verdict or the
  // time limit has passed (or the level never started).
  bool Step();
  bool isRoundStarted() const;
  Solution::Verdict verdict() const;
  float seconds() const { return static_cast<float>(roundFrames) * FrameTime; }

  // The whole replay in an engine of its own, with a throwaway save and the generator seeded
  // with `seed`, so that every run of a replay plays the same. Nothing is drawn.
  static Result PlayHeadless(const Solution& solution, const Solution::Replay& replay, unsigned seed);

  // The game's --replay option on the running engine: `arg` is a solution file (under assets/
  // or a path of its own) with an optional "#name" of one of its replays (default: the
  // first). `afterFrame` runs after every frame with the frames since the round was set up
  // (-1 while the level loads); the window presents there, and false stops the replay.
  // Writes one line about the outcome to `report`; true when the expected verdict came.
  static bool RunCommand(const std::string& arg, qm::Engine& engine, const std::function<bool(int)>& afterFrame,
                         std::string& report);

  // "Block/1 round 0 'solution': win after 5.20 s (expected win)".
  static std::string Describe(const Solution& s, const Solution::Replay& r, Solution::Verdict v, float seconds);

  // A save of its own for replays, so that they never touch the player's progress; the
  // folder goes when this does.
  class ThrowawayStore {
   public:
    ThrowawayStore();
    ~ThrowawayStore();
    ThrowawayStore(const ThrowawayStore&) = delete;
    ThrowawayStore& operator=(const ThrowawayStore&) = delete;

   private:
    std::string dir;
  };

 private:
  qm::Engine& engine;
  const Solution& solution;
  const Solution::Replay& replay;
  void AnswerNetwork();

  std::unique_ptr<qm::InputSimulator> input;
  qm::RecordingServices services;
  size_t pingsAnswered = 0, getsAnswered = 0;
  std::vector<Solution::PointerEvent> events;
  size_t nextEvent = 0;
  int mode = 0, level = 1;
  int roundFrames = 0;
  int loadFrames = 0;
  qm::ObjectRef<LevelStarter> starter;
  // The round's win as last read from the save, and the save's write count then: the save is
  // read again only after something was written to it, never on a frame that wrote nothing.
  bool IsRoundRecorded() const;
  mutable const void* readFrom = nullptr;
  mutable uint64_t readAtWrite = 0;
  mutable bool isRecorded = false;
};

}  // namespace quill
