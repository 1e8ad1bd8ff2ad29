/*
 * Plays recorded replays of block and tower levels in the shipped game and checks both the verdict
 * and what happened on the way. ModePlay loads the solution file, picks a replay by name and steps
 * the game until the round has started. From there a test steps on by itself, either to a given
 * second or to the end. State that is gone or settled by the verdict, such as an early finish or
 * blocks taken by the plane, has to be watched inside that stepping loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "ShippedGame.h"
#include "game/actors/Goblin.h"
#include "game/actors/Hero.h"
#include "game/actors/Spider.h"
#include "game/flow/GameController.h"
#include "game/fx/CameraShake.h"
#include "game/modes/BlockLevelMap.h"
#include "game/modes/TowerMode.h"
#include "game/objects/Plane.h"
#include "game/objects/TreasureChest.h"
#include "game/objects/WoodBlock.h"
#include "game/progress/HeartManager.h"

using namespace quill;
using test::ShippedGame;

namespace blocktower {

// Gives null when the scene has no such object, so callers assert the result before using it.
template <class T> T* Live() { return qm::GameObject::FindObjectOfType<T>(); }

// A block or tower level of the shipped game started as a player reaches it and played by one
// of its recorded replays (by name), through the window's input path.
class ModePlay {
 public:
  ModePlay(ShippedGame& game, const std::string& file, const std::string& name) : game(game), file(file), name(name) {}

  ::testing::AssertionResult Start() {
    // A missing file, an unknown replay name and a level that does not start each come back as a
    // failure with its own message, so a test asserts Start before it touches Player, which is
    // null until then.
    std::vector<std::string> errors;
    solution = Solution::Read(qm::Assets::FullPath("solutions/" + file + "/round 0.json"), errors);
    if (!solution) return ::testing::AssertionFailure() << (errors.empty() ? file : errors.front());
    bool isFound = false;
    for (const Solution::Replay& r : solution->replays)
      if (!isFound && r.name == name) replay = r, isFound = true;
    if (!isFound) return ::testing::AssertionFailure() << file << " has no replay " << name;
    player = std::make_unique<SolutionPlayer>(game.engine, *solution, replay);
    if (!player->Start(errors)) return ::testing::AssertionFailure() << (errors.empty() ? file : errors.front());
    // Step also returns false when the replay can go no further, so the loop ends even if the
    // round never starts, and the flag is asked again below.
    while (!player->isRoundStarted() && player->Step()) {
    }
    return player->isRoundStarted() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << file << " never started";
  }
  void PlayUntil(float seconds) {
    // Returns early if the replay ends before the given second.
    while (player->seconds() < seconds && player->Step()) {
    }
  }
  SolutionPlayer& Player() { return *player; }

 private:
  ShippedGame& game;
  std::string file, name;
  std::optional<Solution> solution;
  Solution::Replay replay;
  // Declared last and so destroyed first, before the solution and replay it was built from.
  std::unique_ptr<SolutionPlayer> player;
};

// The search takes in inactive objects, so activity is checked by hand: a block that was switched
// off counts as gone and gives null.
WoodBlock* BlockNamed(const std::string& name) {
  for (WoodBlock* b : qm::GameObject::FindObjectsOfType<WoodBlock>(true))
    if (b->gameObject->name == name && b->gameObject->activeInHierarchy()) return b;
  return nullptr;
}

TEST(BlockLevels, ATapInTheFirstSecondRemovesNothingALaterOneDoes) {
  ShippedGame game;
  ModePlay play(game, "Goblin/Level 1", "a tap in the first second does nothing");
  ASSERT_TRUE(play.Start());
  play.PlayUntil(1.0f);  // the early tap came at 0.3 s
  WoodBlock* plug = BlockNamed("Coin Bin Plug");
  ASSERT_TRUE(plug) << "an early tap took the block away";
  EXPECT_TRUE(plug->isActive);
  play.PlayUntil(1.6f);
  EXPECT_FALSE(BlockNamed("Coin Bin Plug"));
  while (play.Player().Step()) {
  }
  EXPECT_EQ(play.Player().verdict(), Solution::Verdict::Win);
}

TEST(BlockLevels, AWeightOnTheHeroLosesWithoutSpendingALife) {
  ShippedGame game;
  ModePlay play(game, "Goblin/Level 2", "the weight onto the hero");
  ASSERT_TRUE(play.Start());
  ASSERT_TRUE(HeartManager::Instance);
  // Read once the round is running, so the comparison covers only what the loss itself does.
  const int hearts = HeartManager::Instance->GetHeart();
  while (play.Player().Step()) {
  }
  ASSERT_EQ(play.Player().verdict(), Solution::Verdict::Lose);
  ASSERT_TRUE(Live<Hero>());
  EXPECT_TRUE(Live<Hero>()->isDead);
  EXPECT_EQ(HeartManager::Instance->GetHeart(), hearts);
}

TEST(BlockLevels, TwoGoblinsAndASpiderAreWonOnTheThirdKill) {
  ShippedGame game;
  ModePlay play(game, "Goblin/Level 3", "solution");
  ASSERT_TRUE(play.Start());
  auto* map = dynamic_cast<BlockLevelMap*>(GameController::Instance->levelManager->selectedLevelMap.get());
  ASSERT_TRUE(map);
  // The spider counts towards goblinCount like the two goblins.
  EXPECT_EQ(map->goblinCount, 3);
  bool isFinishedEarly = false;
  // isFinished is looked at after each step, since at the end it could no longer tell whether it
  // was set before the third kill.
  while (play.Player().Step())
    if (map->totalGoblinKilled < 3 && map->isFinished) isFinishedEarly = true;
  EXPECT_FALSE(isFinishedEarly);
  EXPECT_EQ(map->totalGoblinKilled, 3);
  EXPECT_EQ(play.Player().verdict(), Solution::Verdict::Win);
}

TEST(BlockLevels, InTheNormalModeATapLeavesAWoodenBlockAlone) {
  ShippedGame game;
  ModePlay play(game, "Goblin/Level 1", "solution");
  ASSERT_TRUE(play.Start());
  // The same level, as if it were a normal-mode round: the recorded tap must do nothing.
  GameController::Instance->currentMode = 0;
  play.PlayUntil(3.0f);
  WoodBlock* plug = BlockNamed("Coin Bin Plug");
  ASSERT_TRUE(plug);
  EXPECT_TRUE(plug->isActive);
}

TEST(TowerLevels, TheHighChestIsPannedToBeforeTapsCountAndItsLandingEndsTheTower) {
  ShippedGame game;
  ModePlay play(game, "Tower/Level 1", "solution");
  ASSERT_TRUE(play.Start());
  auto* map = dynamic_cast<TowerMode*>(GameController::Instance->levelManager->selectedLevelMap.get());
  ASSERT_TRUE(map);
  ASSERT_TRUE(map->followChest);
  const float chestY = map->followChest->transform->localPosition.y;
  ASSERT_GT(chestY, TowerMode::HighChest);
  EXPECT_TRUE(map->isHigh);
  qm::Transform* rig = CameraShake::Instance->_transform.get();
  float lowest = rig->localPosition.y;
  bool tapsAllowedEarly = false;
  // -1 means not measured yet. It also fails the check for 0 below, so a plane that never becomes
  // active can't pass unnoticed.
  int blocksLeftAtLanding = -1;
  const Plane* plane = Live<Plane>();
  ASSERT_TRUE(plane);
  while (play.Player().Step()) {
    lowest = std::min(lowest, rig->localPosition.y);
    // isHigh holds while the camera still has to pan, and no step may show it together with
    // canDestroy.
    if (map->canDestroy && map->isHigh) tapsAllowedEarly = true;
    // True for the first step after the pan on which the plane is active. The count is taken then
    // and not again, as it no longer is negative.
    if (map->canDestroy && blocksLeftAtLanding < 0 && !map->isHigh && plane->isActive) {
      int left = 0;
      for (auto& b : map->blocks)
        if (b && b->gameObject->activeInHierarchy()) ++left;
      blocksLeftAtLanding = left;
    }
  }
  EXPECT_FALSE(tapsAllowedEarly);
  EXPECT_GE(lowest, 0.0f);
  EXPECT_EQ(blocksLeftAtLanding, 0) << "the plane leaves no block standing";
  ASSERT_EQ(play.Player().verdict(), Solution::Verdict::Win);
  ASSERT_TRUE(Live<Hero>());
  EXPECT_FALSE(Live<Hero>()->isDead);
  EXPECT_GE(Live<Hero>()->totalCoin, 16);
}

TEST(TowerLevels, OnlyTheFirstOutcomeReachesTheGameController) {
  ShippedGame game;
  ModePlay play(game, "Tower/Level 1", "solution");
  ASSERT_TRUE(play.Start());
  LevelMap* map = GameController::Instance->levelManager->selectedLevelMap.get();
  ASSERT_TRUE(dynamic_cast<TowerMode*>(map));
  map->Lose();
  // No step runs between the two calls, so the second outcome arrives before the replay has seen
  // the first. The verdict must still be the loss, although this replay would win if left alone.
  map->Finish();
  play.PlayUntil(3.0f);
  EXPECT_EQ(play.Player().verdict(), Solution::Verdict::Lose);
}

}  // namespace blocktower
