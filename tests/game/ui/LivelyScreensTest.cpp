#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ScreensFixture.h"
#include "engine/render/Texture.h"
#include "game/fx/EffectManager.h"
#include "game/fx/FireworkLayer.h"
#include "game/progress/PrefInfo.h"
#include "game/ui/UISkeleton.h"

using namespace quill;
using test::kHud;
using test::kLose;
using test::kWin;

namespace {

// The home, win and lose screens keep moving once their opening tweens are over: heroes play
// their skeleton animations, the rays turn, the clouds drift, and the win's fireworks are seen
// over the win screen rather than hidden in the world under it.

struct Area {
  float x0, y0, x1, y1;  // fractions of the screen, from its top-left
};
constexpr Area kWholeScreen{0, 0, 1, 1};
// Around the hero and the rays behind it, below the title and above the reward.
constexpr Area kHeroArea{0.2f, 0.3f, 0.8f, 0.55f};

std::shared_ptr<qm::Texture> Frame(test::Screens& s) {
  s.render->Render();
  return s.render->Capture();
}

int Distance(const uint8_t* p, qm::Color c) {
  const int dr = p[0] - static_cast<int>(c.r * 255), dg = p[1] - static_cast<int>(c.g * 255),
            db = p[2] - static_cast<int>(c.b * 255);
  return dr * dr + dg * dg + db * db;
}

template <class F>
int CountPixels(const qm::Texture& a, const qm::Texture& b, Area area, F&& counts) {
  const int w = a.width(), h = a.height();
  int n = 0;
  for (int y = static_cast<int>(area.y0 * static_cast<float>(h)); y < static_cast<int>(area.y1 * static_cast<float>(h)); ++y)
    for (int x = static_cast<int>(area.x0 * static_cast<float>(w)); x < static_cast<int>(area.x1 * static_cast<float>(w)); ++x)
      if (counts(a.Pixel(x, y), b.Pixel(x, y))) ++n;
  return n;
}

// Pixels that changed by more than a hair (an edge moving, not rounding).
int Changed(const qm::Texture& a, const qm::Texture& b, Area area) {
  return CountPixels(a, b, area, [](const uint8_t* p, const uint8_t* q) {
    return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
  });
}

UISkeleton* Skeleton(test::Screens& s, const std::string& path) {
  qm::GameObject* o = s.Obj(path);
  return o ? o->GetComponent<UISkeleton>() : nullptr;
}

// Steps a frame at a time until the panel shows (at most `limit` seconds).
void WaitFor(test::Screens& s, const char* panel, float limit) {
  for (float t = 0; t < limit && !s.Obj(panel)->activeInHierarchy(); t += 1.0f / 60) s.sim->Step();
}

void SaveIfAsked(test::Screens& s, const std::string& name) {
  if (std::getenv("QM_SCREENSHOT_DIR")) {
    Frame(s);
    s.MaybeSave(name);
  }
}

TEST(LivelyScreens, TheWinScreensHeroCelebratesAndItsFireworksShowOverIt) {
  test::Screens s;
  s.DrawPictures();
  s.Start();
  s.PlayFromHome();
  s.Mission()->SetMissionWin();  // the hero reached the chest
  WaitFor(s, kWin, 4);
  ASSERT_TRUE(s.Shows(kWin));
  UISkeleton* hero = Skeleton(s, "Panels/Result Panel/Content/Hero");
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->AnimationName(), "win3") << "a hero without an item leaps first";
  UISkeleton* title = Skeleton(s, "Panels/Result Panel/Content/Title Anim");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->AnimationName(), "start_win");

  // The sparks of both shows, seen on the win screen: hiding the layer that draws them there
  // takes away pixels of the sparks' own colours.
  s.Seconds(0.25f);
  ASSERT_GT(FireworkLayer::LiveSparks(), 0) << "the fireworks went off with the win";
  auto* layer = s.Obj("Panels/Result Panel/Fireworks")->GetComponent<FireworkLayer>();
  ASSERT_TRUE(layer);
  auto withSparks = Frame(s);
  SaveIfAsked(s, "win_fireworks.png");
  layer->SetEnabled(false);
  auto withoutSparks = Frame(s);
  layer->SetEnabled(true);
  std::vector<qm::Color> colours;
  for (const auto* shows : {&EffectManager::Instance->fireworks, &EffectManager::Instance->fireworks2})
    for (const auto& ps : *shows) colours.push_back(ps->startColor);
  const int sparkPixels = CountPixels(*withSparks, *withoutSparks, kWholeScreen, [&](const uint8_t* p, const uint8_t* q) {
    for (const qm::Color& c : colours)
      if (Distance(p, c) + 400 < Distance(q, c)) return true;
    return false;
  });
  EXPECT_GT(sparkPixels, 300) << "the sparks are drawn over the opaque win screen";

  // Half a second later the rays have turned and the hero has moved.
  auto before = Frame(s);
  s.Seconds(0.5f);
  auto after = Frame(s);
  EXPECT_GT(Changed(*before, *after, kHeroArea), 2000);

  s.Seconds(1.0f);
  EXPECT_EQ(hero->AnimationName(), "win") << "then the looping cheer";
  EXPECT_EQ(title->AnimationName(), "idle_win");
  // Long after every tween has ended the screen still moves.
  s.Seconds(3.0f);
  before = Frame(s);
  SaveIfAsked(s, "win_a.png");
  s.Seconds(0.5f);
  after = Frame(s);
  SaveIfAsked(s, "win_b.png");
  EXPECT_GT(Changed(*before, *after, kHeroArea), 2000);
  EXPECT_EQ(hero->AnimationName(), "win");
}

TEST(LivelyScreens, AWinWithAKeyCheersWithTheKey) {
  test::Screens s;
  s.DrawPictures();
  s.Start();
  s.PlayFromHome();
  GameController::Instance->isKey = true;
  s.Mission()->SetMissionWin();
  WaitFor(s, kWin, 4);
  ASSERT_TRUE(s.Shows(kWin));
  UISkeleton* hero = Skeleton(s, "Panels/Result Panel/Content/Hero");
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->AnimationName(), "win_key");
  s.Seconds(3.0f);
  EXPECT_EQ(hero->AnimationName(), "win_key") << "it loops";
}

TEST(LivelyScreens, TheHomeScreenKeepsMovingLongAfterItOpened) {
  test::Screens s;
  s.DrawPictures();
  s.Start();
  s.Seconds(5.0f);
  UISkeleton* hero = Skeleton(s, "Home/Background/Hero");
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->AnimationName(), "idle");
  auto before = Frame(s);
  SaveIfAsked(s, "home_a.png");
  s.Seconds(1.0f);
  auto after = Frame(s);
  SaveIfAsked(s, "home_b.png");
  EXPECT_GT(Changed(*before, *after, kWholeScreen), 1500) << "clouds, quill, flag and hero";
  // The drifting clouds alone: the sky above the castle.
  EXPECT_GT(Changed(*before, *after, {0, 0.05f, 1, 0.35f}), 300);
}

TEST(LivelyScreens, TheLoseScreensHeroSobsAfterSlumping) {
  test::Screens s;
  s.DrawPictures();
  s.Start();
  s.PlayFromHome();
  s.Mission()->Lose();  // the hero burnt
  WaitFor(s, kLose, 4);
  ASSERT_TRUE(s.Shows(kLose));
  UISkeleton* hero = Skeleton(s, "Panels/Result Panel Fail/Content/Hero");
  UISkeleton* title = Skeleton(s, "Panels/Result Panel Fail/Content/Title Anim");
  ASSERT_TRUE(hero && title);
  EXPECT_EQ(hero->AnimationName(), "lose");
  EXPECT_EQ(title->AnimationName(), "start_lose");
  s.Seconds(1.5f);
  EXPECT_EQ(hero->AnimationName(), "lose_loop");
  EXPECT_EQ(title->AnimationName(), "idle_lose");
  s.Seconds(2.0f);
  auto before = Frame(s);
  SaveIfAsked(s, "lose_a.png");
  s.Seconds(0.5f);
  auto after = Frame(s);
  SaveIfAsked(s, "lose_b.png");
  EXPECT_GT(Changed(*before, *after, kHeroArea), 800) << "the sobbing hero moves";
  EXPECT_EQ(hero->AnimationName(), "lose_loop");
}

// The title ribbon rides its skeleton: it is not where it was laid out while it bursts in.
TEST(LivelyScreens, TheTitleRibbonFollowsItsAnimation) {
  test::Screens s;
  s.DrawPictures();
  s.Start();
  s.PlayFromHome();
  s.Mission()->Lose();
  WaitFor(s, kLose, 4);
  ASSERT_TRUE(s.Shows(kLose));
  auto* ribbon = s.Obj("Panels/Result Panel Fail/Content/Ribbon")->GetComponent<qm::RectTransform>();
  s.Seconds(0.1f);
  EXPECT_GT(ribbon->anchoredPosition.y, -300 + 40) << "dropping in from above";
  s.Seconds(2.0f);
  EXPECT_NEAR(ribbon->anchoredPosition.y, -300, 12) << "hanging where it belongs";
  EXPECT_LT(ribbon->transform->localRotation, -0.5f) << "tipped, downcast";
}

}  // namespace
