#pragma once
// The game a player runs: scenes/game.json over the shipped assets, with a save of its own and
// the recording services; and one shipped round played in it through its recorded input.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../GameTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderDevice.h"
#include "game/replay/Solution.h"
#include "game/replay/SolutionPlayer.h"

namespace quill::test {

struct ShippedGame {
  ShippedGame() {
    qm::Random::InitState(3);
    qm::Assets::SetRoot(QM_ASSETS_DIR);
    qm::Prefab::ClearFileCache();
    qm::Resources::UnloadAll();
    recording = qm::Services::InstallRecording();
  }
  // The scene alone, its managers started (the home screen is coming up).
  void Load() {
    std::vector<std::string> errors;
    ASSERT_TRUE(qm::Prefab::LoadSceneFile("scenes/game.json", errors));
    for (auto& e : errors) ADD_FAILURE() << e;
    for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 60);
  }
  // Drawn from now on into an offscreen screen of that size.
  qm::RenderSystem& Screen(int width, int height) {
    auto& render = engine.GetSystem<qm::RenderSystem>();
    render.SetDevice(qm::SdlRenderDevice::Offscreen(width, height));
    return render;
  }
  TempStore store;
  qm::Engine engine;
  qm::RecordingServices recording;
};

// A shipped round ("Level 1/round 0") started as a player reaches it, then played by its
// recorded solution, its first losing move, or nobody touching anything.
class ShippedRoundPlay {
 public:
  enum class Input { Solution, LosingMove, Idle };

  ShippedRoundPlay(ShippedGame& game, const std::string& round, Input input) : game(game), round(round), input(input) {}

  // Loads the game and the level and runs until the round is set up.
  ::testing::AssertionResult Start() {
    std::vector<std::string> errors;
    solution = Solution::Read(qm::Assets::FullPath("solutions/Block/" + round + ".json"), errors);
    if (!solution) return ::testing::AssertionFailure() << (errors.empty() ? round : errors.front());
    const Solution::Verdict wanted = input == Input::LosingMove ? Solution::Verdict::Lose : Solution::Verdict::Win;
    bool isFound = false;
    for (const Solution::Replay& r : solution->replays)
      if (!isFound && r.expect == wanted) replay = r, isFound = true;
    if (!isFound) return ::testing::AssertionFailure() << round << " has no such replay";
    if (input == Input::Idle) {
      replay.actions.clear();
      replay.timeLimit = 30;
    }
    player = std::make_unique<SolutionPlayer>(game.engine, *solution, replay);
    if (!player->Start(errors)) return ::testing::AssertionFailure() << (errors.empty() ? round : errors.front());
    while (!player->isRoundStarted() && player->Step()) {
    }
    if (!player->isRoundStarted()) return ::testing::AssertionFailure() << round << " never started";
    return ::testing::AssertionSuccess();
  }
  // Plays on until the round has run that long (or is decided).
  void PlayUntil(float seconds) {
    while (player->seconds() < seconds && player->Step()) {
    }
  }
  SolutionPlayer& Player() { return *player; }

 private:
  ShippedGame& game;
  std::string round;
  Input input;
  std::optional<Solution> solution;
  Solution::Replay replay;
  std::unique_ptr<SolutionPlayer> player;
};

}  // namespace quill::test
