#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/flow/Level.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/BurningDoor.h"
#include "game/objects/Door.h"
#include "tests/game/objects/PieceFixture.h"

using namespace quill;

namespace {

// The shipped switch on the floor at x = 0 wired to the shipped sliding door at x = 1.5, which
// lifts 2 units when it opens (or drops 2 units when it shuts).
struct DoorLevel : test::PieceLevel {
  explicit DoorLevel(bool isShut) {
    door = Piece<Door>("prefabs/door_slide.json", {1.5f, 1});
    door->isShut = isShut;
    door->toPos = {1.5f, isShut ? -1.0f : 3.0f, 0};
    door->boxSize = {0.3f, 0.1f};
    lever = Piece<Level>("prefabs/lever.json", {0, 0});
    lever->objs.push_back(door->gameObject);
    Run(0.1f);
  }
  void DropRock() {
    qm::GameObject* rock = test::Box("Rock", {0, 1.2f}, {0.3f, 0.3f});
    rock->AddComponent<qm::Rigidbody2D>();
  }
  Door* door = nullptr;
  Level* lever = nullptr;
};

TEST(Door, AnOpeningDoorFollowsItsSwitchUpAndIsGoneWhenItArrives) {
  DoorLevel level(false);
  EXPECT_FALSE(level.door->IsPassed());
  EXPECT_TRUE(level.door->gameObject->activeSelf());
  level.DropRock();
  level.Run(3);
  EXPECT_TRUE(level.door->IsPassed());
  EXPECT_FALSE(level.door->gameObject->activeSelf());
  EXPECT_NEAR(level.door->transform->localPosition.y, 3, 0.05f);
}

TEST(Door, AShuttingDoorStartsOpenShowsWhereItWillCloseAndStaysToBlock) {
  DoorLevel level(true);
  qm::GameObject* mark = level.door->virtualDoor.get();
  // Authored closed at y = 1: it waits open at the other end with the small collider.
  EXPECT_NEAR(level.door->transform->localPosition.y, -1, 1e-4f);
  EXPECT_NEAR(level.door->bc->size.y, 0.1f, 1e-4f);
  ASSERT_TRUE(mark);
  EXPECT_TRUE(mark->activeSelf());

  level.DropRock();
  level.Run(3);
  EXPECT_TRUE(level.door->gameObject->activeSelf());
  EXPECT_FALSE(mark->activeSelf());
  EXPECT_NEAR(level.door->transform->localPosition.y, 1, 0.05f);
  EXPECT_NEAR(level.door->bc->size.y, 2, 0.05f);
  EXPECT_TRUE(level.door->bc->enabled());
}

TEST(Door, ASecondTriggerFromAnotherSwitchDoesNotRestartOrSpeedTheSlide) {
  DoorLevel level(false);
  Door* once = level.door;
  Door* twice = level.Piece<Door>("prefabs/door_slide.json", {-1.5f, 1});
  twice->toPos = {-1.5f, 3, 0};
  level.Run(0.05f);
  once->OnActive();
  twice->OnActive();
  twice->OnActive();
  for (int frame = 0; frame < 6; ++frame) {
    level.Run(1.0f / 60);
    twice->OnActive();
    EXPECT_FLOAT_EQ(twice->transform->localPosition.y, once->transform->localPosition.y);
  }
  EXPECT_LT(once->transform->localPosition.y, 3);
}

// The shipped wooden door standing on the floor; a stone and then a burning coal fall on it.
TEST(BurningDoor, OnlyFireSetsItAlightAndItFadesAwayAfterCatching) {
  test::PieceLevel level;
  auto* door = level.Piece<BurningDoor>("prefabs/door_wood.json", {0, 1});
  level.Run(0.1f);
  qm::GameObject* stone = test::Box("Rock", {0, 2.5f}, {0.3f, 0.3f});
  stone->AddComponent<qm::Rigidbody2D>();
  level.Run(1);
  EXPECT_FALSE(door->isDead);
  stone->SetActive(false);

  test::Place("prefabs/fire_coal.json", {0, 2.5f});
  level.Run(0.5f);
  ASSERT_TRUE(door->isDead);
  qm::SpriteRenderer* look = door->sr.get();
  ASSERT_TRUE(look);
  // It catches, then loses a twentieth of its alpha a frame: gone within a second.
  level.Run(0.2f);
  EXPECT_TRUE(door->gameObject->activeSelf());
  level.Run(0.6f);
  EXPECT_FALSE(door->gameObject->activeSelf());
  EXPECT_FLOAT_EQ(look->color.a, 0);
}

}  // namespace
