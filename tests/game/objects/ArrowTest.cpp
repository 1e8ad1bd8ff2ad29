#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CircleCollider2D.h"
#include "game/objects/Arrow.h"
#include "tests/game/RecordingMap.h"
#include "tests/game/objects/ChestFixture.h"

using namespace quill;

namespace {

// An arrow from the shipped prefab, put away as the pool keeps its pieces, on a floor of the
// game scene.
struct ArrowRange : test::ChestScene {
  ArrowRange() {
    map = qm::GameObject::Create("Map")->AddComponent<test::RecordingMap>();
    game.levelManager->selectedLevelMap = map;
    qm::GameObject* go = test::Place("prefabs/arrow.json", {0, 0});
    go->SetActive(false);
    arrow = go->GetComponent<Arrow>();
  }
  qm::Rigidbody2D* Body() const { return arrow->GetComponent<qm::Rigidbody2D>(); }
  qm::CircleCollider2D* Collider() const { return arrow->GetComponent<qm::CircleCollider2D>(); }
  bool IsStuck() const { return !Body()->simulated && !Collider()->enabled(); }
  void Run(float seconds) { game.engine.RunSeconds(seconds); }

  test::RecordingMap* map = nullptr;
  Arrow* arrow = nullptr;
};

TEST(Arrow, FliesStraightWithoutFallingEitherWay) {
  struct Case {
    const char* name;
    bool isAngle;
    qm::Vec2 along;  // the way it should fly
  };
  for (const Case& c : {Case{"bow to the right", true, {1, 0}}, Case{"bow pointing up", true, {0, 1}},
                        Case{"archer facing left", false, {-1, 0}}}) {
    SCOPED_TRACE(c.name);
    ArrowRange range;
    const qm::Vec3 from{0, 3, 0};
    if (c.isAngle)
      range.arrow->ShootAngle(from, c.along, c.along * 15.0f);
    else
      range.arrow->Shoot(from, {-1, 1, 1}, c.along * 15.0f);
    ASSERT_TRUE(range.arrow->gameObject->activeSelf());
    range.Run(0.25f);
    qm::Vec2 moved = range.Body()->position() - qm::Vec2(from);
    // About 15 units/s along the heading, none across it: no gravity, no drift.
    EXPECT_GT(moved.x * c.along.x + moved.y * c.along.y, 2.5f);
    EXPECT_NEAR(moved.x * c.along.y - moved.y * c.along.x, 0, 0.02f);
    // It points where it flies: the bow's heading, or the archer's mirrored picture.
    if (c.isAngle)
      EXPECT_NEAR(range.arrow->transform->right().x * c.along.x + range.arrow->transform->right().y * c.along.y, 1, 1e-3f);
    else
      EXPECT_LT(range.arrow->transform->localScale.x, 0);
  }
}

// Shot at a block 2 units away: what the block is decides how long the arrow stays.
TEST(Arrow, SticksInAWallForGoodAndInAPinForOneSecond) {
  struct Case {
    const char* tag;
    bool goneAfterASecond;
  };
  for (const Case& c : {Case{"Ground", false}, Case{"Pin", true}}) {
    SCOPED_TRACE(c.tag);
    ArrowRange range;
    test::Box(c.tag, {2.5f, 3}, {0.5f, 2});
    range.arrow->ShootAngle({0, 3, 0}, {1, 0}, {15, 0});
    ASSERT_TRUE(range.game.engine.RunUntil([&] { return range.IsStuck(); }, 60));
    const qm::Vec2 at = range.Body()->position();
    EXPECT_NEAR(at.x, 2.25f - 0.26f, 0.15f);  // its tip at the block's face
    range.Run(0.9f);
    EXPECT_TRUE(range.arrow->gameObject->activeSelf());
    EXPECT_NEAR(range.Body()->position().x, at.x, 1e-4f);
    EXPECT_NEAR(range.Body()->position().y, at.y, 1e-4f);
    range.Run(0.2f);
    EXPECT_EQ(range.arrow->gameObject->activeSelf(), !c.goneAfterASecond);
    range.Run(2);
    EXPECT_EQ(range.arrow->gameObject->activeSelf(), !c.goneAfterASecond);
  }
}

TEST(Arrow, KillsTheHeroItHitsAndIsGoneAtOnce) {
  ArrowRange range;
  Hero* hero = range.MakeHero({2.5f, 0});
  hero->timer = 1000;
  range.Run(0.3f);
  range.arrow->ShootAngle({0, 0.5f, 0}, {1, 0}, {15, 0});
  ASSERT_TRUE(range.game.engine.RunUntil([&] { return hero->isDead; }, 60));
  range.game.engine.Frame(1.0f / 60);
  EXPECT_FALSE(range.arrow->gameObject->activeSelf());
  EXPECT_EQ(range.map->loseCount, 1);
}

// The pool hands the same arrow out again after it stuck somewhere.
TEST(Arrow, AStuckArrowFiredAgainFliesAgain) {
  ArrowRange range;
  test::Box("Pin", {2.5f, 3}, {0.5f, 2});
  range.arrow->ShootAngle({0, 3, 0}, {1, 0}, {15, 0});
  ASSERT_TRUE(range.game.engine.RunUntil([&] { return range.IsStuck(); }, 60));
  range.Run(0.5f);
  range.arrow->ShootAngle({0, 6, 0}, {-1, 0}, {-15, 0});
  EXPECT_FALSE(range.arrow->isHiding);
  range.Run(0.8f);
  // The pin's pending vanish belonged to the last shot.
  EXPECT_TRUE(range.arrow->gameObject->activeSelf());
  EXPECT_FALSE(range.IsStuck());
  EXPECT_LT(range.Body()->position().x, -8);
  EXPECT_NEAR(range.Body()->position().y, 6, 0.02f);
}

}  // namespace
