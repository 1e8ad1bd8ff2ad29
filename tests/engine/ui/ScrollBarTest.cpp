#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/ScrollBar.h"

using namespace qm;
using uifixture::UIWorld;

namespace {

// A 600-unit track across the canvas centre with a handle a fifth of its length.
class ScrollFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCanvas();
    Image* track = world.MakeBox("Scroll", {0, 0}, {600, 60}, Color::White());
    RectTransform* area = world.MakeRect("Area", track->gameObject, {0, 0}, {1, 1}, {0, 0});
    RectTransform* handle = world.MakeRect("Handle", area->gameObject, {0, 0}, {0, 1}, {0, 0});
    handle->gameObject->AddComponent<Image>();
    bar = track->gameObject->AddComponent<ScrollBar>();
    bar->handleRect = handle;
    bar->size = 0.2f;
    bar->AddListener([this](float v) { seen.push_back(v); });
    world.Frame();
  }
  // The screen point at a fraction along the track.
  Vec2 Along(float t) const { return world.ScreenOfCentred({-300 + 600 * t, 0}); }

  UIWorld world;
  ScrollBar* bar = nullptr;
  std::vector<float> seen;
};

TEST_F(ScrollFixture, DraggingTheHandleMovesTheValueWithThePointer) {
  world.sim->Press(Along(0.1f));  // on the handle's middle at value 0
  world.sim->Step();
  EXPECT_FLOAT_EQ(bar->value, 0);
  world.sim->Move(Along(0.5f));
  world.sim->Step();
  EXPECT_NEAR(bar->value, 0.5f, 0.01f);  // middle at 0.5 of the track
  world.sim->Move(Along(2.0f));
  world.sim->Step();
  EXPECT_FLOAT_EQ(bar->value, 1.0f);  // held at the end
  world.sim->Release();
  world.sim->Step();
  ASSERT_FALSE(seen.empty());
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  Vec2 c[4];
  bar->handleRect->GetCanvasCorners(c);
  EXPECT_NEAR(c[2].x - c[0].x, 120, 0.01f);
  EXPECT_NEAR(c[2].x, world.canvas->size().x / 2 + 300, 0.01f);
}

TEST_F(ScrollFixture, PressOnTheTrackBringsTheHandleThere) {
  world.sim->Press(Along(0.9f));
  world.sim->Step();
  EXPECT_NEAR(bar->value, 1.0f, 0.01f);
  world.sim->Release();
  world.sim->Step();
}

TEST_F(ScrollFixture, SetValueNotifiesOnceAndWithoutNotifyStaysQuiet) {
  bar->SetValueWithoutNotify(0.3f);
  EXPECT_FLOAT_EQ(bar->value, 0.3f);
  EXPECT_TRUE(seen.empty());
  bar->SetValue(0.6f);
  bar->SetValue(0.6f);  // no change, no notice
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FLOAT_EQ(seen[0], 0.6f);
  bar->SetValue(7);
  EXPECT_FLOAT_EQ(bar->value, 1.0f);
}

TEST_F(ScrollFixture, StepsSnapAndReversedDirectionsMirrorTheHandle) {
  bar->numberOfSteps = 5;
  bar->SetValue(0.6f);
  EXPECT_FLOAT_EQ(bar->value, 0.5f);
  bar->direction = ScrollDirection::RightToLeft;
  bar->SetValue(0);
  Vec2 c[4];
  bar->handleRect->GetCanvasCorners(c);
  EXPECT_NEAR(c[2].x, world.canvas->size().x / 2 + 300, 0.01f);  // value 0 sits at the right end
}

}  // namespace
