/*
 * Loads the sample scene files and checks them from end to end: the result panel opens and is
 * drawn, its button runs its action, and a hero moves on to a queued animation. Each test builds
 * its own UIWorld, loads a scene, lets frames run and then finds objects by their path, so names
 * and nesting in the scene files matter here.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "UIFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/reflect/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelTween.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Text.h"

using namespace qm;
using uifixture::Rgba;

namespace {

// Saves the frame when QM_SCREENSHOT_DIR names a folder (how docs/screenshots are made).
void MaybeSave(RenderSystem& render, const std::string& name) {
  // The variable is null when unset, so an ordinary run writes nothing; when it is set, a failed
  // save fails the test.
  if (const char* dir = std::getenv("QM_SCREENSHOT_DIR")) {
    EXPECT_TRUE(render.SaveScreenshot(std::string(dir) + "/" + name));
  }
}

// Takes fractions of the width and of the height, the latter from the top, so one spot serves both
// screen sizes. Scaling by width - 1 keeps 1.0 on the last pixel: at width 540, 0.5 gives 269.5,
// cut to 269.
Rgba PixelAt(RenderSystem& render, float fx, float fy) {
  auto image = render.Capture();
  const uint8_t* p = image->Pixel(static_cast<int>(fx * static_cast<float>(image->width() - 1)),
                                  static_cast<int>(fy * static_cast<float>(image->height() - 1)));
  return {p[0], p[1], p[2], p[3]};
}

struct ScreenCase {
  // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
  // underscores, and of the screenshot's file name.
  const char* name;
  int width, height;
};
class UiSample : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(UiSample, LoadsOpensAndDrawsThePanelOverTheWorld) {
  uifixture::UIWorld world(GetParam().width, GetParam().height);
  std::vector<std::string> errors;
  EXPECT_TRUE(Prefab::LoadSceneFile("scenes/ui_sample.json", errors));
  // Reports every load error before the assert below ends the test.
  for (auto& e : errors) ADD_FAILURE() << e;
  ASSERT_TRUE(errors.empty());
  world.engine.RunFrames(30);
  GameObject* panel = GameObject::Find("Canvas/Result Panel");
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->GetComponent<PanelTween>()->isPlaying());  // opened within half a second
  EXPECT_TRUE(GameObject::Find("Canvas/Result Panel/Scroll")->GetComponent<ScrollBar>());
  // Counts the buttons of the whole scene, so adding one to the file means changing this number.
  EXPECT_EQ(GameObject::FindObjectsOfType<Button>().size(), 2u);
  MaybeSave(*world.render, std::string("ui_sample_") + GetParam().name + ".png");

  // The panel's cream face fills the middle; the dimmed sky shows above it.
  Rgba middle = PixelAt(*world.render, 0.5f, 0.675f);
  EXPECT_GT(middle.r, 200);
  EXPECT_GT(middle.g, 190);
  Rgba sky = PixelAt(*world.render, 0.5f, 0.13f);
  EXPECT_LT(sky.b, 160);  // the dimmer darkens the sky blue
}
INSTANTIATE_TEST_SUITE_P(Screens, UiSample,
                         ::testing::Values(ScreenCase{"9x16", 540, 960}, ScreenCase{"3x4", 720, 960}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UiSample, NextButtonRunsItsAuthoredAction) {
  uifixture::UIWorld world(540, 960);
  std::vector<std::string> errors;
  ASSERT_TRUE(Prefab::LoadSceneFile("scenes/ui_sample.json", errors));
  // Lets the panel finish opening, so the corners read below are those of its resting pose.
  world.engine.RunFrames(30);
  GameObject* next = GameObject::Find("Canvas/Result Panel/Next");
  ASSERT_TRUE(next);
  // The canvas came from the scene and not from MakeCanvas, so it must be set by hand; ScreenOf
  // converts through it.
  world.canvas = GameObject::Find("Canvas")->GetComponent<Canvas>();
  Vec2 c[4];
  next->GetComponent<RectTransform>()->GetCanvasCorners(c);
  // Corners 0 and 2 are opposite, so half their sum is the button's centre wherever the layout
  // puts it.
  world.sim->Press(world.ScreenOf((c[0] + c[2]) * 0.5f));
  world.sim->Step();
  world.sim->Release();
  world.sim->Step();
  EXPECT_NE(GameObject::Find("Canvas/Result Panel/Reward")->GetComponent<Text>()->text.find("+240"), std::string::npos);
}

TEST(SkeletonSample, HeroesPlayTheirAnimations) {
  uifixture::UIWorld world(540, 960);
  std::vector<std::string> errors;
  EXPECT_TRUE(Prefab::LoadSceneFile("scenes/skeleton_sample.json", errors));
  for (auto& e : errors) ADD_FAILURE() << e;
  ASSERT_TRUE(errors.empty());
  auto heroes = GameObject::FindObjectsOfType<SkeletonAnimation>();
  ASSERT_EQ(heroes.size(), 3u);
  SkeletonAnimation* hero = GameObject::Find("Hero")->GetComponent<SkeletonAnimation>();
  ASSERT_TRUE(hero && hero->state());
  EXPECT_EQ(hero->AnimationName(), "idle");
  // Idle then run, queued: run takes over when the idle loop ends.
  hero->state()->AddAnimation(0, "run", true, 0);
  // Has to outlast one idle loop; run was queued as looping, so it is still playing whenever it
  // took over.
  world.engine.RunSeconds(1.7f);
  EXPECT_EQ(hero->AnimationName(), "run");
  MaybeSave(*world.render, "skeleton_sample.png");
}

}  // namespace
