/*
 * Simulates two-finger pinches over a world with one block and checks which object the zoom
 * handler grabs and how it scales it. The middle of the two touches picks the target, the distance
 * at that moment becomes the reference, and later distances scale the target against it.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "game/fx/ZoomHandler.h"
#include "tests/game/fx/FxTestSupport.h"

namespace quill {
namespace {

struct Pinch : test::FxWorld {
  Pinch() {
    qm::GameObject* cam = qm::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform->localPosition = {0, 0, -10};
    cam->AddComponent<qm::Camera>();
    block = qm::GameObject::Create("Block");
    block->transform->localPosition = {1, 1, 0};
    block->AddComponent<qm::BoxCollider2D>();
    handler = qm::GameObject::Create("Zoom")->AddComponent<ZoomHandler>();
    engine.RunFrames(1);
  }
  qm::Vec3 Scale() { return block->transform->localScale; }
  // The engine belongs to the base struct and is built first, so it can be bound here.
  qm::InputSimulator input{engine};
  qm::GameObject* block = nullptr;
  ZoomHandler* handler = nullptr;
};

TEST(ZoomHandler, TwoFingersScaleThePieceBetweenThemAndLiftingOneEndsThePinch) {
  Pinch p;
  // The middle of the touches is (1, 1), the block's position, and they are 0.4 apart.
  p.input.PressWorld({0.8f, 1}, 1);
  p.input.PressWorld({1.2f, 1}, 2);
  p.input.Step(1);
  ASSERT_TRUE(p.handler->target) << "the block under the middle of the pinch";
  EXPECT_NEAR(p.handler->firstDist, 0.4f, 0.02f);

  // Spreading the fingers to 0.8 apart doubles the first distance: 0.8 / 0.4 = 2.
  p.input.MoveWorld({0.6f, 1}, 1);
  p.input.MoveWorld({1.4f, 1}, 2);
  p.input.Step(1);
  EXPECT_NEAR(p.Scale().x, 2, 0.1f);
  EXPECT_NEAR(p.Scale().y, 2, 0.1f);

  p.input.Release(2);
  p.input.Step(2);
  EXPECT_FALSE(p.handler->target);
  const qm::Vec3 kept = p.Scale();
  EXPECT_NEAR(kept.x, 2, 0.1f) << "the piece keeps its last scale";
  // One finger is still down; moving it alone must not change the scale.
  p.input.MoveWorld({0.2f, 1}, 1);
  p.input.Step(2);
  EXPECT_EQ(p.Scale(), kept);
}

TEST(ZoomHandler, APinchOverNothingGrabsNothing) {
  Pinch p;
  // The middle is (-1.75, -2), far from the block at (1, 1), so moving a finger later has nothing
  // to scale.
  p.input.PressWorld({-2, -2}, 1);
  p.input.PressWorld({-1.5f, -2}, 2);
  p.input.Step(1);
  EXPECT_FALSE(p.handler->target);
  p.input.MoveWorld({-1, -2}, 2);
  p.input.Step(1);
  EXPECT_EQ(p.Scale(), qm::Vec3(1, 1, 1));
}

}  // namespace
}  // namespace quill
