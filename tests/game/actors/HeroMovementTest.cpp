#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/actors/Hero.h"
#include "game/flow/NormalLevelMap.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/RecordingMap.h"
#include "tests/game/actors/HeroFixture.h"

using namespace quill;

namespace {

// A hero on a 20-unit floor in a normal-mode mission whose one round hears the verdicts.
struct MissionLevel {
  explicit MissionLevel(int mode, qm::Vec2 feet) {
    qm::Assets::SetRoot(QM_ASSETS_DIR);  // the real hero skeleton
    game.gameController->currentMode = mode;
    qm::GameObject* mission = qm::GameObject::Create("Mission");
    normal = mission->AddComponent<NormalLevelMap>();
    round = qm::GameObject::Create("Round", mission)->AddComponent<test::RecordingMap>();
    normal->currentMap = round;
    game.levelManager->selectedLevelMap = normal;
    test::MakeFloor();
    feetAt = feet;
  }
  Hero* Start() {
    hero = test::MakeHero(feetAt);
    hero->GetComponent<qm::Rigidbody2D>()->mass = 2;  // the shipped hero's weight, which its hops are made for
    game.engine.Frame(1.0f / 60);
    return hero;
  }
  qm::Vec2 Body() const { return hero->GetRB()->position(); }

  test::GameScene game{{}};
  NormalLevelMap* normal = nullptr;
  test::RecordingMap* round = nullptr;
  qm::Vec2 feetAt{};
  Hero* hero = nullptr;
};

// A chest the hero can open: it only notes that it was.
class NotingChest : public Princess {
 public:
  int rescues = 0;
  void Kill(qm::Vec3) override {}
  void Die(const std::string&) override { isDead = true; }
  void Burn() override {}

 protected:
  qm::Routine DoRescue() override {
    ++rescues;
    co_return;
  }
};

NotingChest* MakeChest(qm::Vec2 feet) {
  qm::GameObject* go = test::MakeBox("Chest", "Chest", {feet.x, feet.y + 0.26f}, {0.74f, 0.52f});
  return go->AddComponent<NotingChest>();
}

// The walk sets the body going at 0.7 units a second; the floor (of the default surface,
// friction 0.4) brakes the sliding body by friction × g × step in every 1/50 s physics step
// before it moves, so on the floor that much less is covered.
TEST(HeroMovement, AScriptedWalkCoversSevenTenthsOfAUnitASecondLessTheFloorsFriction) {
  MissionLevel level(3, {-3, 0});  // a mode in which it never looks about by itself
  Hero* hero = level.Start();
  hero->GoToChest({4, 0});
  level.game.engine.Frame(1.0f / 60);
  const float from = level.Body().x;
  level.game.engine.RunSeconds(2);
  const float braking = 0.4f * 9.81f * 0.02f;
  EXPECT_NEAR(level.Body().x - from, (0.7f - braking) * 2, 0.03f);
  EXPECT_NEAR(level.Body().y, 0, 0.02f) << "on the floor all along";
}

TEST(HeroMovement, AWalkWithoutWaypointsFacesItsEndRunsThereAndCheers) {
  MissionLevel level(3, {-3, 0});
  Hero* hero = level.Start();
  ASSERT_FALSE(hero->waypoint);
  hero->FollowPoint();  // with no waypoints, to the origin
  level.game.engine.Frame(1.0f / 60);
  EXPECT_LT(hero->transform->localScale.x, 0) << "faces the origin on its right";
  EXPECT_EQ(hero->CurrentAnimation(), "run");
  level.game.engine.RunSeconds(4);
  EXPECT_FALSE(hero->followPoint);
  EXPECT_NEAR(level.Body().x, -1.1f, 0.05f) << "stops once within 1.1 of it";
  EXPECT_EQ(hero->CurrentAnimation(), "win");
}

TEST(HeroMovement, AnArmedHeroRunningToALavaWallWinsTheRoundNotTheMission) {
  MissionLevel level(0, {0, 0});
  test::MakeBox("Lava Wall", "Lavawall", {1.6f, 0.5f}, {0.2f, 1});
  Hero* hero = level.Start();
  hero->isCarryingSword = true;
  level.game.engine.RunSeconds(3);
  ASSERT_FALSE(hero->isActive) << "it broke the wall";
  EXPECT_EQ(level.round->finishCount, 1);
  level.game.engine.RunSeconds(1.5f);
  EXPECT_FALSE(level.game.gameController->isLevelDone) << "the mission's other rounds are still to play";
}

TEST(HeroMovement, AGoalItStandsOnOrBesideIsReachedUnlessStoneOrAPinLiesBetween) {
  struct Case {
    const char* name;
    qm::Vec2 heroFeet, chestFeet;
    const char* betweenTag;  // what lies between the hero and the chest
    qm::Vec2 betweenCentre, betweenSize;
    bool reaches;
  };
  // Over a chest on the floor, 0.22 above its lid, or on the floor 0.18 from its side.
  const Case cases[] = {
      {"on rock debris lying on the chest", {0, 0.74f}, {0, 0}, "Rock", {0, 0.63f}, {0.8f, 0.22f}, true},
      {"on a pin lying on the chest", {0, 0.74f}, {0, 0}, "Pin", {0, 0.63f}, {0.8f, 0.22f}, false},
      {"on a stone slab over the chest", {0, 0.74f}, {0, 0}, "Ground", {0, 0.63f}, {0.8f, 0.22f}, false},
      {"beside it, rocks heaped between", {0, 0}, {0.75f, 0}, "Rock", {0.3f, 0.45f}, {0.16f, 0.9f}, true},
      {"beside it, a pin between", {0, 0}, {0.75f, 0}, "Pin", {0.3f, 0.45f}, {0.16f, 0.9f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MissionLevel level(0, c.heroFeet);
    NotingChest* chest = MakeChest(c.chestFeet);
    test::MakeBox("Between", c.betweenTag, c.betweenCentre, c.betweenSize);
    Hero* hero = level.Start();
    level.game.engine.RunSeconds(3);
    EXPECT_EQ(chest->rescues, c.reaches ? 1 : 0);
    EXPECT_EQ(hero->totalCoin == Hero::GoalCoins, c.reaches);
    EXPECT_EQ(level.round->finishCount, c.reaches ? 1 : 0);
  }
}

TEST(HeroMovement, AStuckHeroPressingOnAWallNeverClimbsIt) {
  MissionLevel level(0, {0, 0});
  test::MakeBox("Side Wall", "Ground", {0.45f, 3}, {0.2f, 6});
  // Its goal lies beyond the wall, where it once saw it.
  qm::GameObject* goal = test::MakeBox("Coin", "Coin", {2, 0.5f}, {0.3f, 0.3f});
  Hero* hero = level.Start();
  hero->timer = 100;  // it does not look about again
  hero->foundGold = true;
  hero->goldTransform = goal;
  hero->vel = {1, 0};
  float highest = 0;
  for (int frame = 0; frame < 8 * 60; ++frame) {
    level.game.engine.Frame(1.0f / 60);
    highest = std::max(highest, level.Body().y);
  }
  EXPECT_LT(highest, 0.5f) << "no higher than one hop from the floor";
  EXPECT_NEAR(level.Body().y, 0, 0.05f);
}

}  // namespace
