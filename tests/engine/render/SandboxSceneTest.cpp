#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "app/sandbox/DropFeeder.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/reflect/Prefab.h"
#include "engine/render/ErasableSprite.h"
#include "engine/render/MetaballRenderer.h"

using namespace qm;
using fixture::Near;
using fixture::Rgba;

namespace {
const Rgba kSky{0xA8, 0xD8, 0xF0, 255};
const Rgba kWater{0x2E, 0x7D, 0xDB, 255};

// The sandbox as the game runs it headless: 540 × 960, seeded, four seconds of frames.
class Sandbox : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::InitState(1);
    world.engine.GetSystem<InputSystem>();
    std::vector<std::string> errors;
    ASSERT_TRUE(Prefab::LoadSceneFile("scenes/sandbox.json", errors)) << ::testing::PrintToString(errors);
    world.engine.RunFrames(240);
    if (const char* dir = std::getenv("QM_SCREENSHOT_DIR")) world.render->SaveScreenshot(std::string(dir) + "/sandbox.png");
  }
  fixture::RenderWorld world;
};
}  // namespace

TEST_F(Sandbox, LiquidFillsTheCupUnderOpenSky) {
  auto* feeder = GameObject::FindObjectOfType<DropFeeder>();
  ASSERT_NE(feeder, nullptr);
  EXPECT_EQ(GameObject::FindObjectOfType<MetaballRenderer>()->dropCount(), 300);
  EXPECT_TRUE(Near(world.PixelAt({0, -1.2f}), kWater)) << world.PixelAt({0, -1.2f});
  EXPECT_TRUE(Near(world.PixelAt({-1.0f, -1.0f}), kWater)) << world.PixelAt({-1.0f, -1.0f});
  EXPECT_TRUE(Near(world.PixelAt({0, 1.5f}), kSky)) << world.PixelAt({0, 1.5f});
  // Every drop came down into the cup: none left in the air above its rim.
  WorldBounds b;
  ASSERT_TRUE(GameObject::FindObjectOfType<MetaballRenderer>()->GetBounds(b));
  EXPECT_LT(b.max.y, 0.3f);
  EXPECT_GT(b.min.x, -1.45f);
  EXPECT_LT(b.max.x, 1.45f);
}

TEST_F(Sandbox, ChannelIsDugThroughTheEarth) {
  auto* earth = GameObject::FindObjectOfType<ErasableSprite>();
  ASSERT_NE(earth, nullptr);
  // The middle of the channel's slope shows the sky through the hole; undug earth does not.
  EXPECT_FLOAT_EQ(earth->SolidityAt({1.1f, -3.225f}), 0);
  EXPECT_TRUE(Near(world.PixelAt({1.1f, -3.225f}), kSky)) << world.PixelAt({1.1f, -3.225f});
  EXPECT_FALSE(Near(world.PixelAt({-1.5f, -3.5f}), kSky, 40)) << world.PixelAt({-1.5f, -3.5f});
  // The ball dropped into the channel and lies in it, below the earth's top.
  GameObject* ball = GameObject::Find("Ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_LT(ball->transform->position().y, -2.6f);
  EXPECT_GT(ball->transform->position().y, -4.0f);
}
