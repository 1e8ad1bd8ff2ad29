/*
 * Checks how a sprite is built from an image plus an optional sidecar file, and how a line is
 * drawn. The file tests write a PNG into a temporary assets root, add a sidecar where needed, and
 * load it through Sprite::Load. The line test renders a small scene and reads pixels back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/reflect/Assets.h"
#include "engine/render/LineRenderer.h"

using namespace qm;

namespace {
// A throwaway assets folder holding one 40 × 20 PNG.
class SpriteFiles : public ::testing::Test {
 protected:
  SpriteFiles() {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("qm-sprite-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "art");
    // The old root is read before it is replaced, so the destructor can put it back for later
    // tests in this process.
    previous = Assets::Root();
    Assets::SetRoot(dir.string());
    fixture::SolidTexture(40, 20, {10, 20, 30, 255})->SavePng((dir / "art/box.png").string());
  }
  ~SpriteFiles() override {
    Assets::SetRoot(previous);
    std::filesystem::remove_all(dir);
  }
  void Sidecar(const std::string& text) { std::ofstream(dir / "art/box.sprite.json") << text; }

  std::filesystem::path dir;
  std::string previous;
};
}  // namespace

TEST_F(SpriteFiles, PlainImageUsesDefaults) {
  auto s = Sprite::Load("art/box.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->texture->width(), 40);
  EXPECT_FLOAT_EQ(s->pixelsPerUnit, 100);
  EXPECT_EQ(s->pivot, Vec2(0.5f, 0.5f));
  // 40 pixels at 100 pixels per unit make 0.4 world units.
  EXPECT_NEAR(s->WorldSize().x, 0.4f, 1e-6f);
}

TEST_F(SpriteFiles, SidecarSetsPivotDensityAndRect) {
  Sidecar(R"({"pivot": [0.5, 0], "pixelsPerUnit": 20, "rect": [10, 0, 20, 10]})");
  auto s = Sprite::Load("art/box.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->pivot, Vec2(0.5f, 0));
  EXPECT_FLOAT_EQ(s->rect.width, 20);
  // The rect of 20 × 10 pixels at 20 per unit is 1 × 0.5 units. Pivot x 0.5 puts the left edge at
  // -0.5, and pivot y 0 puts the bottom edge on the origin.
  EXPECT_EQ(s->LocalMin(), Vec2(-0.5f, 0));
  EXPECT_EQ(s->LocalMax(), Vec2(0.5f, 0.5f));
}

TEST_F(SpriteFiles, BadSidecarOrMissingImageLoadsNothing) {
  // This is valid JSON, so the refusal has to come from its contents: the pivot has one number,
  // not two.
  Sidecar(R"({"pivot": [0.5], "size": 3})");
  LogCapture log;
  EXPECT_EQ(Sprite::Load("art/box.png"), nullptr);
  EXPECT_TRUE(log.Contains("art/box.sprite.json"));
  EXPECT_EQ(Sprite::Load("art/none.svg"), nullptr);
  EXPECT_TRUE(log.Contains("qm_art"));
}

TEST(SvgArt, BuildRasterisesItAtTheArtScale) {
  // The shipped ball is 30 SVG units: 0.3 world units whatever the zoom.
  auto s = Sprite::Load("art/ball.svg");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->texture->width(), 30 * QM_ART_SCALE);
  EXPECT_NEAR(s->WorldSize().x, 0.3f, 1e-5f);
}

TEST(LineRenderer, WidthAndGradientAlongTheLine) {
  fixture::RenderWorld world;
  world.MakeCamera(5);
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->positions = {{-2, 0}, {2, 0}};
  line->startWidth = 0.6f;
  line->endWidth = 0.2f;
  line->colorGradient = Gradient::Between({1, 0, 0, 1}, {0, 0, 1, 1});
  world.Frame();
  EXPECT_TRUE(fixture::Near(world.PixelAt({-1.95f, 0}), {250, 0, 4, 255}, 16));
  EXPECT_TRUE(fixture::Near(world.PixelAt({1.95f, 0}), {4, 0, 250, 255}, 16));
  // The width runs from 0.6 to 0.2 over 4 units. At x = -1.9 it is 0.59, so the half width 0.295
  // covers y = 0.25; at x = 1.9 it is 0.21, and the half width 0.105 does not.
  EXPECT_TRUE(fixture::Near(world.PixelAt({-1.9f, 0.25f}), {240, 0, 12, 255}, 20));  // wide end
  EXPECT_TRUE(fixture::Near(world.PixelAt({1.9f, 0.25f}), {0, 0, 0, 255}));        // narrow end
  // In local space the line follows its transform.
  line->useWorldSpace = false;
  line->transform->localPosition = {0, 2, 0};
  world.Frame();
  EXPECT_FALSE(fixture::Near(world.PixelAt({0, 2}), {0, 0, 0, 255}));
  EXPECT_TRUE(fixture::Near(world.PixelAt({0, 0}), {0, 0, 0, 255}));
}
