#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PanelTween.h"

using namespace qm;
using uifixture::UIWorld;

namespace {

// A panel with a tween on a paused game: every tween must run on real time.
class PausedPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCanvas();
    panel = world.MakeBox("Panel", {0, 0}, {600, 400}, Color::White())->gameObject;
    panel->SetActive(false);
    tween = panel->AddComponent<PanelTween>();
    tween->openDuration = 0.3f;
    tween->closeDuration = 0.2f;
    world.Frame();
    Time::timeScale = 0;
  }
  void TearDown() override { Time::timeScale = 1; }
  float Scale() const { return panel->transform->localScale.x; }
  float Alpha() const { return panel->GetComponent<CanvasGroup>()->alpha; }

  UIWorld world;
  GameObject* panel = nullptr;
  PanelTween* tween = nullptr;
};

TEST_F(PausedPanel, OpenPopsFromSmallAndTransparentToRestInItsDuration) {
  float gameTime = Time::time;
  panel->SetActive(true);  // opening plays when the panel is shown
  EXPECT_EQ(tween->playing(), "open");
  EXPECT_NEAR(Scale(), 0.8f, 1e-5f);
  EXPECT_NEAR(Alpha(), 0.0f, 1e-5f);
  world.engine.RunFrames(9);  // 0.15 s of real time
  EXPECT_TRUE(tween->isPlaying());
  EXPECT_GT(Scale(), 0.9f);
  EXPECT_GT(Alpha(), 0.5f);
  EXPECT_LT(Alpha(), 1.0f);
  world.engine.RunFrames(9);  // 0.30 s
  EXPECT_FALSE(tween->isPlaying());
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_EQ(Time::time, gameTime);  // game time stood still throughout
}

TEST_F(PausedPanel, CloseCallsBackOnceAtItsEndAndHidesThePanel) {
  panel->SetActive(true);
  tween->Finish();
  int done = 0;
  float doneAt = -1;
  tween->Play("close", [&] {
    ++done;
    doneAt = Time::unscaledTime;
  });
  EXPECT_FALSE(panel->GetComponent<CanvasGroup>()->interactable);  // no double presses while closing
  float start = Time::unscaledTime;
  world.engine.RunFrames(11);  // 0.183 s: not yet
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_LT(Scale(), 1.0f);
  world.engine.RunFrames(2);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(doneAt - start, 0.2f, 1.0f / 60.0f + 1e-4f);
  EXPECT_FALSE(panel->activeSelf());
  world.engine.RunFrames(10);
  EXPECT_EQ(done, 1);
  // Back at rest, so it opens again from the authored pose.
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_TRUE(panel->GetComponent<CanvasGroup>()->interactable);
}

TEST_F(PausedPanel, PopBouncesAndReturnsToRest) {
  panel->SetActive(true);
  tween->Finish();
  tween->popDuration = 0.2f;
  ASSERT_TRUE(tween->Play("pop"));
  world.engine.RunFrames(6);  // half way: the top of the bounce
  EXPECT_NEAR(Scale(), tween->popScale, 0.02f);
  world.engine.RunFrames(7);
  EXPECT_FALSE(tween->isPlaying());
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(PausedPanel, ReplacingATweenDropsTheOldCallbackAndUnknownNamesAreRefused) {
  panel->SetActive(true);
  int oldDone = 0;
  tween->Play("fadeOut", [&] { ++oldDone; });
  tween->Play("fadeIn");
  world.engine.RunFrames(30);
  EXPECT_EQ(oldDone, 0);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_FALSE(tween->Play("spin"));
}

}  // namespace
