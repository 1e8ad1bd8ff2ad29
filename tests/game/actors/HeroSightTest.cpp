#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/actors/Hero.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/RecordingMap.h"
#include "tests/game/actors/HeroFixture.h"

using namespace quill;

namespace {

struct SightLevel {
  explicit SightLevel(int mode = 0) {
    qm::Assets::SetRoot(QM_ASSETS_DIR);
    game.gameController->currentMode = mode;
    game.levelManager->selectedLevelMap = qm::GameObject::Create("Map")->AddComponent<test::RecordingMap>();
    test::MakeFloor();
  }
  // A coin at eye height `dx` to the side of the hero.
  qm::GameObject* Coin(float dx) { return test::MakeBox("Coin", "Coin", {dx, 0.4f}, {0.3f, 0.3f}); }
  Hero* Start() {
    hero = test::MakeHero({0, 0});
    game.engine.Frame(1.0f / 60);
    return hero;
  }
  test::GameScene game{{}};
  Hero* hero = nullptr;
};

TEST(HeroSight, NothingIsLookedForInTheFirstSecond) {
  SightLevel level;
  qm::GameObject* coin = level.Coin(2);
  Hero* hero = level.Start();
  level.game.engine.RunSeconds(0.9f);
  EXPECT_FALSE(hero->foundGold);
  EXPECT_NE(hero->CurrentAnimation(), "run");
  EXPECT_EQ(hero->GetRB()->velocity().x, 0);
  level.game.engine.RunSeconds(0.3f);
  ASSERT_TRUE(hero->foundGold);
  EXPECT_EQ(hero->goldTransform.get(), coin);
  EXPECT_GT(hero->vel.x, 0.9f);
  EXPECT_LT(hero->transform->localScale.x, 0);  // faces the coin on its right
  EXPECT_EQ(hero->CurrentAnimation(), "run");
  // It runs there.
  level.game.engine.RunSeconds(0.5f);
  EXPECT_GT(hero->GetRB()->position().x, 0.2f);
}

TEST(HeroSight, TheRightHandTargetWinsWhenBothSidesHaveOne) {
  struct Case {
    bool left, right;
    float expectedSide;
  };
  for (const Case& c : {Case{true, true, 1}, Case{true, false, -1}, Case{false, true, 1}}) {
    SCOPED_TRACE(std::string(c.left ? "left " : "") + (c.right ? "right" : ""));
    SightLevel level;
    qm::GameObject* left = c.left ? level.Coin(-2) : nullptr;
    qm::GameObject* right = c.right ? level.Coin(2) : nullptr;
    Hero* hero = level.Start();
    level.game.engine.RunSeconds(1.1f);
    ASSERT_TRUE(hero->foundGold);
    EXPECT_EQ(hero->goldTransform.get(), c.expectedSide > 0 ? right : left);
    EXPECT_EQ(hero->vel.x > 0, c.expectedSide > 0);
  }
}

TEST(HeroSight, AWallBetweenTheHeroAndItsGoalBlocksItsSight) {
  for (bool wall : {true, false}) {
    SCOPED_TRACE(wall ? "walled off" : "open");
    SightLevel level;
    test::MakeBox("Chest", "Chest", {2.5f, 0.3f}, {0.6f, 0.6f});
    if (wall) test::MakeBox("Wall", "Untagged", {1.2f, 1}, {0.3f, 2});
    Hero* hero = level.Start();
    // Long enough for several whole sweeps.
    level.game.engine.RunSeconds(4);
    EXPECT_EQ(hero->foundGold || hero->totalCoin == Hero::GoalCoins, !wall);
    // The open way ends at the chest.
    EXPECT_EQ(hero->GetRB()->position().x > 1.5f, !wall);
  }
}

TEST(HeroSight, OnlyTheNormalAndTreasureModesLookAround) {
  for (int mode = 0; mode < 6; ++mode) {
    SCOPED_TRACE(mode);
    SightLevel level(mode);
    level.Coin(2);
    Hero* hero = level.Start();
    level.game.engine.RunSeconds(1.5f);
    EXPECT_EQ(hero->foundGold, mode <= 1);
  }
}

TEST(HeroSight, ACageIsATargetOnlyOnceAKeyIsCollected) {
  for (bool key : {false, true}) {
    SightLevel level;
    test::MakeBox("Cage", "Cage", {2, 0.4f}, {0.6f, 0.8f});
    Hero* hero = level.Start();
    hero->isKeyCollected = key;
    level.game.engine.RunSeconds(1.5f);
    EXPECT_EQ(hero->foundGold, key);
  }
}

}  // namespace

// The body moves only on physics steps and one headless frame in six has none; a hero running
// on open ground must not take such a frame for being stuck and hop. The position is sampled
// every twelve frames, always at the same place in that cycle, so every start phase is tried.
TEST(HeroSight, ARunningHeroOnOpenGroundNeverHops) {
  for (int phase = 0; phase < 6; ++phase) {
    SCOPED_TRACE("start phase " + std::to_string(phase));
    SightLevel level;
    level.game.engine.RunFrames(phase);
    level.Coin(4);
    Hero* hero = level.Start();
    level.game.engine.RunSeconds(1.2f);
    ASSERT_TRUE(hero->foundGold);
    const float ground = hero->GetRB()->position().y;
    float highest = ground;
    for (int i = 0; i < 120; ++i) {
      level.game.engine.Frame(1.0f / 60);
      highest = std::max(highest, hero->GetRB()->position().y);
    }
    EXPECT_LT(highest - ground, 0.2f) << "the hero left the ground while running";
  }
}
