#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/objects/TeleportPad.h"
#include "tests/game/objects/PieceFixture.h"

using namespace quill;

namespace {

// Two shipped pads hanging in the air, A at (-1.5, 2) and B at (1.5, 1), and a ball of 0.25
// scale dropped into A from above.
struct PadLevel : test::PieceLevel {
  explicit PadLevel(bool isQuick) {
    a = Piece<TeleportPad>("prefabs/teleport_pad.json", {-1.5f, 2});
    b = Piece<TeleportPad>("prefabs/teleport_pad.json", {1.5f, 1});
    a->other = b;
    b->other = a;
    a->isQuick = b->isQuick = isQuick;
    ball = qm::GameObject::Create("Ball");
    ball->transform->localPosition = {-1.5f, 2.8f};
    ball->transform->localScale = {0.25f, 0.25f, 1};
    rb = ball->AddComponent<qm::Rigidbody2D>();
    ball->AddComponent<qm::CircleCollider2D>()->radius = 0.4f;
  }
  // Runs until the ball has come out of B (it sits at B's centre with no speed at that moment).
  bool RunUntilOut() {
    for (int i = 0; i < 240; ++i) {
      Run(1.0f / 60);
      if (qm::Vec2::Distance(rb->position(), {1.5f, 1}) < 0.05f && rb->bodyType == qm::RigidbodyType2D::Dynamic)
        return true;
    }
    return false;
  }
  TeleportPad* a = nullptr;
  TeleportPad* b = nullptr;
  qm::GameObject* ball = nullptr;
  qm::Rigidbody2D* rb = nullptr;
};

TEST(TeleportPad, ABodyFallingInComesOutOfThePartnerStillAndAtItsOwnSize) {
  for (bool isQuick : {true, false}) {
    SCOPED_TRACE(isQuick ? "quick" : "shrinking");
    PadLevel level(isQuick);
    ASSERT_TRUE(level.RunUntilOut());
    EXPECT_LT(level.rb->velocity().Magnitude(), 0.2f);
    level.Run(1);
    EXPECT_FLOAT_EQ(level.ball->transform->localScale.x, 0.25f);
    EXPECT_FLOAT_EQ(level.ball->transform->localScale.y, 0.25f);
  }
}

TEST(TeleportPad, WhatCameOutIsNotSwallowedBackByEitherPad) {
  PadLevel level(false);
  ASSERT_TRUE(level.RunUntilOut());
  level.Run(2);
  // It fell out of B onto the floor below B, and stays there.
  EXPECT_NEAR(level.rb->position().x, 1.5f, 0.1f);
  EXPECT_LT(level.rb->position().y, 0.2f);
  EXPECT_FLOAT_EQ(level.ball->transform->localScale.x, 0.25f);

  // Thrown back up through B and then dropped into A again: each pad passes it once only.
  level.rb->SetPosition({-1.5f, 2.8f});
  level.rb->SetVelocity({0, 0});
  level.rb->WakeUp();
  level.Run(2);
  EXPECT_NEAR(level.rb->position().x, -1.5f, 0.1f);
  EXPECT_LT(level.rb->position().y, 0.2f);
}

TEST(TeleportPad, ThingsWithoutABodyStayPut) {
  PadLevel level(true);
  qm::GameObject* mark = test::Box("Mark", {-1.5f, 2}, {0.1f, 0.1f}, true);
  level.a->SuckIn(mark);
  EXPECT_TRUE(level.a->objs.empty());
  EXPECT_NEAR(mark->transform->position().x, -1.5f, 1e-4f);
}

}  // namespace
