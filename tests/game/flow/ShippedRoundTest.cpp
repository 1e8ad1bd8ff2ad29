#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/Resources.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/NormalLevelMap.h"
#include "game/progress/HeartManager.h"
#include "game/progress/PrefInfo.h"
#include "game/replay/Solution.h"
#include "game/replay/SolutionPlayer.h"
#include "game/ui/GameUI.h"

using namespace quill;

namespace {

// Mission 4's first round played to its win, then its lava pin pulled while the round's win
// routine still runs: the lava burns the coins left in the bin.
TEST(ShippedRound, LavaPulledAfterTheWinCostsNothingAndTheMissionMovesOn) {
  qm::Assets::SetRoot(QM_ASSETS_DIR);
  qm::Prefab::ClearFileCache();
  qm::Resources::UnloadAll();
  std::vector<std::string> errors;
  std::optional<Solution> s = Solution::Read(qm::Assets::FullPath(Solution::FilePath("Block/4", 0)), errors);
  ASSERT_TRUE(s) << (errors.empty() ? "" : errors.front());
  ASSERT_EQ(s->replays.size(), 2u);
  Solution::Replay late = s->replays[0];
  const Solution::Replay& lava = s->replays[1];
  ASSERT_EQ(lava.name, "lava onto the coins");
  Solution::Action pull = lava.actions.front();
  pull.at = 5.4f;
  late.actions.push_back(pull);
  late.timeLimit = 20;

  SolutionPlayer::ThrowawayStore store;
  qm::Engine engine;
  qm::Random::InitState(1);
  SolutionPlayer player(engine, *s, late);
  ASSERT_TRUE(player.Start(errors)) << (errors.empty() ? "" : errors.front());
  int lives = -1;
  while (player.Step())
    if (lives < 0 && player.isRoundStarted()) lives = HeartManager::Instance->GetHeart();
  ASSERT_EQ(player.verdict(), Solution::Verdict::Win) << "the lava pulled after the win must not lose the round";
  ASSERT_GT(player.seconds(), 5.4f) << "the pin is pulled while the win routine waits";
  // Long enough for a loss taken late to spend its life and ask for the lose screen.
  engine.RunSeconds(3);

  EXPECT_EQ(HeartManager::Instance->GetHeart(), lives) << "no life spent";
  EXPECT_NE(GameUI::Instance->lastResult, GameUI::Result::Fail);
  EXPECT_FALSE(GameController::Instance->isLevelDone);
  auto* mission = dynamic_cast<NormalLevelMap*>(LevelManager::Instance->selectedLevelMap.get());
  ASSERT_NE(mission, nullptr);
  EXPECT_EQ(mission->currentRound, 1);
  EXPECT_EQ(PrefInfo::GetRound(4, 0), 1);
  EXPECT_FALSE(mission->isFinished) << "the second round takes verdicts";
}

}  // namespace
