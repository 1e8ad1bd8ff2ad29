#include <gtest/gtest.h>

#include "UIFixture.h"

using namespace qm;
using uifixture::UIWorld;

namespace {

void ExpectNear(Vec2 a, Vec2 b, float tol = 0.01f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

struct WindowCase {
  const char* name;
  int width, height;
  float scale;      // pixels per canvas unit
  Vec2 canvasSize;  // canvas units
};

class CanvasWindow : public ::testing::TestWithParam<WindowCase> {};

// The reference 1080 × 1920 always fits: a 9:16 phone shows exactly it, a 3:4 tablet gets a
// wider canvas at the scale set by its height, a taller phone a taller canvas.
TEST_P(CanvasWindow, ScalesReferenceToFitAndGrowsTheOtherSide) {
  const WindowCase& c = GetParam();
  UIWorld world(c.width, c.height);
  Canvas* canvas = world.MakeCanvas();
  world.Frame();
  EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
  ExpectNear(canvas->size(), c.canvasSize, 0.05f);

  // A corner badge anchored top-right stays in the corner on every screen.
  RectTransform* badge = world.MakeRect("Badge", nullptr, {1, 1}, {1, 1}, {200, 100}, {-20, -30}, {1, 1});
  Vec2 corners[4];
  badge->GetCanvasCorners(corners);
  ExpectNear(corners[2], c.canvasSize - Vec2{20, 30});
  ExpectNear(corners[0], c.canvasSize - Vec2{220, 130});
  ExpectNear(world.ScreenOf(corners[2]), Vec2{c.width - 20 * c.scale, c.height - 30 * c.scale}, 0.05f);

  // A bar stretched across the bottom with 40-unit margins spans the whole width.
  RectTransform* bar = world.MakeRect("Bar", nullptr, {0, 0}, {1, 0}, {-80, 120}, {0, 60}, {0.5f, 0.5f});
  bar->GetCanvasCorners(corners);
  ExpectNear(corners[0], {40, 0});
  ExpectNear(corners[2], {c.canvasSize.x - 40, 120});
  EXPECT_NEAR(bar->rect().size.x, c.canvasSize.x - 80, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Windows, CanvasWindow,
                         ::testing::Values(WindowCase{"Phone9x16", 540, 960, 0.5f, {1080, 1920}},
                                           WindowCase{"Tablet3x4", 768, 1024, 1024.0f / 1920.0f, {1440, 1920}},
                                           WindowCase{"TallPhone", 540, 1170, 0.5f, {1080, 2340}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransform, ChildAnchorsFollowParentPivotScaleAndRotation) {
  UIWorld world(540, 960);
  world.MakeCanvas();
  RectTransform* panel = world.MakeRect("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {100, 50}, {0, 0});
  RectTransform* child = world.MakeRect("Child", panel->gameObject, {1, 1}, {1, 1}, {50, 50}, {0, 0}, {1, 1});
  Vec2 c[4];
  child->GetCanvasCorners(c);
  // Panel's pivot (bottom-left) sits at the canvas centre + (100, 50): (640, 1010); its
  // top-right corner is (1040, 1210), where the child's top-right pivot lands.
  ExpectNear(c[2], {1040, 1210});
  ExpectNear(c[0], {990, 1160});

  // Doubling the panel's scale doubles everything about its pivot.
  panel->transform->localScale = {2, 2, 1};
  child->GetCanvasCorners(c);
  ExpectNear(c[2], {640 + 800, 1010 + 400});
  ExpectNear(c[0], {640 + 700, 1010 + 300});

  // A quarter turn about the pivot takes the top-right corner to the upper left.
  panel->transform->localScale = {1, 1, 1};
  panel->transform->localRotation = 90;
  child->GetCanvasCorners(c);
  ExpectNear(c[2], {640 - 200, 1010 + 400}, 0.05f);
}

TEST(RectTransform, StretchedChildKeepsMarginsWhenParentResizes) {
  UIWorld world;
  world.MakeCanvas();
  RectTransform* panel = world.MakeRect("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300});
  RectTransform* inner = world.MakeRect("Inner", panel->gameObject, {0, 0}, {1, 1}, {-20, -40});
  EXPECT_EQ(inner->rect().size, Vec2(380, 260));
  panel->sizeDelta = {600, 500};
  EXPECT_EQ(inner->rect().size, Vec2(580, 460));
  inner->SetSize({100, 100});
  EXPECT_EQ(inner->rect().size, Vec2(100, 100));
}

TEST(Canvas, MatchWidthOrHeightBlendsBetweenAxes) {
  UIWorld world(768, 1024);
  Canvas* canvas = world.MakeCanvas();
  world.Frame();
  canvas->scaleMode = CanvasScaleMode::MatchWidthOrHeight;
  canvas->matchWidthOrHeight = 0;
  EXPECT_NEAR(canvas->scaleFactor(), 768.0f / 1080.0f, 1e-5f);
  canvas->matchWidthOrHeight = 1;
  EXPECT_NEAR(canvas->scaleFactor(), 1024.0f / 1920.0f, 1e-5f);
  canvas->matchWidthOrHeight = 0.5f;
  EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(768.0f / 1080.0f * 1024.0f / 1920.0f), 1e-5f);
  canvas->scaleMode = CanvasScaleMode::Shrink;
  EXPECT_NEAR(canvas->scaleFactor(), 768.0f / 1080.0f, 1e-5f);
}

}  // namespace
