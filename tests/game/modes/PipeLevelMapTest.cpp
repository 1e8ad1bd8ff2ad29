/*
 * Checks when a pipe level counts as won by killing its monsters. PipeLevelFixture creates bare
 * named and tagged objects, then SetUp lets the map read them and settle the winning condition.
 * From then on each Check() stands for one monster's death, and isFinished shows whether the level
 * has been decided.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../GameTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/modes/PipeLevelMap.h"

using namespace quill;

namespace {

struct PipePiece {
  const char* name;
  const char* tag;
};

// A pipe level whose pieces are bare objects of these names and tags: what the map reads of
// them at its first start decides how the level is won.
struct PipeLevelFixture {
  explicit PipeLevelFixture(const std::vector<PipePiece>& pieces) {
    auto* root = qm::GameObject::Create("Level");
    auto* layout = qm::GameObject::Create("Layout", root);
    auto* dynamic = qm::GameObject::Create("Dynamic", layout);
    // The pieces must be in place before SetUp, which looks at them once.
    for (const PipePiece& p : pieces) qm::GameObject::Create(p.name, dynamic)->tag = p.tag;
    map = root->AddComponent<PipeLevelMap>();
    map->SetUp(1);
  }
  // Built before the constructor body runs, which needs it to create objects.
  qm::Engine engine;
  PipeLevelMap* map = nullptr;
};

struct PipeCase {
  const char* what;
  std::vector<PipePiece> pieces;
  int monsters;      // how many die, one after the other
  bool isWonAtLast;  // the last death wins the level
};

TEST(PipeLevelMap, OnlyALevelOfMonstersAloneIsWonByItsLastKill) {
  const PipeCase cases[] = {
      {"goblins and a spider", {{"Goblin", "Goblin"}, {"Goblin 2", "Goblin"}, {"Spider", "Spider"}}, 3, true},
      {"a niffle", {{"Niffle", "Niffle"}}, 1, true},
      {"goblins guarding a chest", {{"Goblin", "Goblin"}, {"Goblin 2", "Goblin"}, {"Chest", "Chest"}}, 2, false},
      {"a goblin and the princess", {{"Goblin", "Goblin"}, {"Princess", "Princess"}}, 1, false},
      {"a goblin over the coins", {{"Goblin", "Goblin"}, {"GoldSpawner", "Untagged"}}, 1, false},
      {"a goblin behind a lava wall", {{"Goblin", "Goblin"}, {"Wall", "Lavawall"}}, 1, false},
      {"a plant is no monster here", {{"Plant", "Plant"}}, 1, false},
  };
  for (const PipeCase& c : cases) {
    SCOPED_TRACE(c.what);
    PipeLevelFixture level(c.pieces);
    for (int i = 0; i < c.monsters; ++i) {
      // Looked at before every death, so three monsters must survive two kills without a win.
      EXPECT_FALSE(level.map->isFinished) << "won after " << i << " deaths";
      level.map->Check();
    }
    // In the levels that hold something besides monsters, or no monster at all, even the last
    // death leaves the round open.
    EXPECT_EQ(level.map->isFinished, c.isWonAtLast);
  }
}

TEST(PipeLevelMap, ALostLevelTakesNoLaterWin) {
  PipeLevelFixture level(std::vector<PipePiece>{{"Goblin", "Goblin"}});
  level.map->Lose();
  EXPECT_TRUE(level.map->isFinished);
  // Set to a known value, so that a death counted after the loss would show as a change.
  level.map->totalGoblinKilled = 0;
  level.map->Check();
  EXPECT_EQ(level.map->totalGoblinKilled, 0) << "a decided level counts no more deaths";
}

}  // namespace
