/*
 * Measures where the real screens put their elements on the canvas, to catch windows and buttons
 * that overlap or drift. The tests reach a screen by tapping as a player would, turn element paths
 * into rectangles with Bounds, and compare those with Meets, ExpectSameRect or ExpectApart. The
 * rating test runs at the fixture's default size, while the PanelsAtEachAspect tests repeat at
 * three screen shapes. Stored progress, coins and lives are set before Start, so that the scene
 * comes up with them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/core/Random.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/progress/CoinManager.h"
#include "game/progress/PrefInfo.h"
#include "game/ui/RatePanel.h"

using namespace quill;

namespace {

const std::string kSettings = "Panels/Setting Panel/";
const std::string kLanguage = "Panels/Language Panel/";
const std::string kHudPath = "Panels/Game UI/";

// Where an element is on the canvas, as the player sees it.
qm::UIRect Bounds(const test::Screens& s, const std::string& path) {
  // A path without a RectTransform fails the test but still returns a rectangle, so the caller
  // goes on and reports its other checks too.
  qm::GameObject* o = s.Obj(path);
  auto* rt = o ? o->GetComponent<qm::RectTransform>() : nullptr;
  if (!rt) {
    ADD_FAILURE() << path << " has no place on the canvas";
    return {};
  }
  return rt->Node().CanvasBounds();
}

// Rectangles that only share an edge do not meet: spans 0 to 100 and 100 to 200 overlap by a width
// of 0, and both width and height must be above 0.
bool Meets(const qm::UIRect& a, const qm::UIRect& b) {
  const qm::UIRect both = qm::UIRect::Intersect(a, b);
  return both.size.x > 0 && both.size.y > 0;
}

// Allows half a canvas unit of difference in position and in size, enough for rounding in the
// layout.
void ExpectSameRect(const qm::UIRect& a, const qm::UIRect& b, const std::string& what) {
  EXPECT_NEAR(a.min.x, b.min.x, 0.5f) << what;
  EXPECT_NEAR(a.min.y, b.min.y, 0.5f) << what;
  EXPECT_NEAR(a.size.x, b.size.x, 0.5f) << what;
  EXPECT_NEAR(a.size.y, b.size.y, 0.5f) << what;
}

// Every pair from the two lists that are on screen together must stay apart.
void ExpectApart(const test::Screens& s, const std::vector<std::string>& front, const std::vector<std::string>& back) {
  for (const auto& f : front)
    for (const auto& b : back) {
      // A hidden element passes without being measured, so callers first assert that the elements
      // they care about are showing.
      if (!s.Shows(f) || !s.Shows(b)) continue;
      EXPECT_FALSE(Meets(Bounds(s, f), Bounds(s, b))) << f << " lies over " << b;
    }
}

// Mission 3 won and its next level asked for: the rating prompt comes up.
void OpenRatingPrompt(test::Screens& s) {
  // With three missions unlocked, play starts at level 3, which the assertion below confirms
  // before the win.
  PrefInfo::SetTotalUnlockedLevel(3, 0);
  s.Start();
  s.PlayFromHome();
  ASSERT_EQ(GameController::Instance->currentLevel, 3);
  s.Mission()->SetMissionWin();
  s.Seconds(0.6f + 1.5f + 0.5f);
  ASSERT_TRUE(s.Shows("Panels/Result Panel"));
  s.Tap("Panels/Result Panel/Content/Next Big/Next");
  s.Seconds(0.5f);
  ASSERT_TRUE(s.Shows("Panels/Rate Panel"));
}

TEST(RatePanel, TheStarsStandInARowAndATapFillsThemUpToTheTappedOne) {
  test::Screens s;
  OpenRatingPrompt(s);
  // A failed ASSERT inside the helper returns only from the helper, so the test has to stop itself
  // here.
  if (HasFatalFailure()) return;
  const std::string stars = "Panels/Rate Panel/Window/Rate/Stars/Star ";
  for (int i = 0; i < 5; ++i) {
    const qm::UIRect star = Bounds(s, stars + std::to_string(i));
    EXPECT_GE(star.size.x, 140) << "a star is a finger-sized target";
    EXPECT_GE(star.size.y, 140);
    if (i == 0) continue;
    const qm::UIRect left = Bounds(s, stars + std::to_string(i - 1));
    // Neighbours may touch but not overlap: the left edge must be at or beyond the previous star's
    // right edge.
    EXPECT_GE(star.min.x, left.max().x) << "star " << i << " stands right of star " << i - 1;
    EXPECT_NEAR(star.center().y, left.center().y, 0.5f) << "on one line";
  }
  if (HasFailure()) return;  // stars piled on one spot cannot be told apart by a tap

  const auto filled = qm::Assets::Load<qm::Sprite>("art/ui-star.svg");
  const auto empty = qm::Assets::Load<qm::Sprite>("art/ui-star-empty.svg");
  // The order goes down as well as up: 0 after 2 must empty stars 1 and 2 again, and 3 after 4
  // must empty the last one.
  for (int tapped : {2, 0, 4, 3}) {
    SCOPED_TRACE(tapped);
    s.Tap(stars + std::to_string(tapped));
    EXPECT_EQ(RatePanel::Instance->currentStar, tapped + 1);
    for (int i = 0; i < 5; ++i) {
      const std::string star = stars + std::to_string(i);
      qm::GameObject* iconObj = s.Obj(star + "/Icon");
      ASSERT_TRUE(iconObj);
      // A tap on star 2 gives currentStar 3, with icons 0 to 2 filled and 3 and 4 empty.
      EXPECT_EQ(iconObj->GetComponent<qm::Image>()->currentSprite(), i <= tapped ? filled : empty) << "star " << i;
      const qm::UIRect icon = Bounds(s, star + "/Icon");
      // The overlap equals the icon itself only when no part of the icon sticks out of the button.
      EXPECT_EQ(qm::UIRect::Intersect(icon, Bounds(s, star)), icon) << "star " << i << " is drawn inside its button";
    }
  }
}

// A 9:16 phone, a 3:4 tablet and a tall 9:21 phone.
class PanelsAtEachAspect : public ::testing::TestWithParam<test::ScreenSize> {};

// Opens the language list by both routes. Over the settings it must hide their window exactly and
// leave out its own backdrop; from the home screen it has nothing beneath it and needs one.
TEST_P(PanelsAtEachAspect, TheLanguageListCoversTheSettingsWindowExactly) {
  test::Screens s(24, GetParam());
  s.Start();
  s.Tap("Home/Top/Settings");
  s.Seconds(0.5f);
  s.Tap(kSettings + "Window/Language");
  s.Seconds(0.5f);
  ASSERT_TRUE(s.Shows("Panels/Language Panel"));
  // Both panels name these parts alike, so one relative path finds the matching piece in each.
  for (const char* part : {"Window", "Window/Ribbon", "Window/Close"})
    ExpectSameRect(Bounds(s, kLanguage + part), Bounds(s, kSettings + part), part);
  EXPECT_TRUE(s.Shows("Panels/Setting Panel")) << "the settings wait beneath";
  EXPECT_FALSE(s.Shows(kLanguage + "Dim")) << "the screen behind is dimmed once, not twice";

  s.Tap(kLanguage + "Window/Close");
  s.Seconds(0.5f);
  EXPECT_FALSE(s.Shows("Panels/Language Panel"));
  EXPECT_TRUE(s.Shows("Panels/Setting Panel")) << "back on the settings";

  // From the home screen's globe the list stands alone, over its own backdrop.
  s.Tap(kSettings + "Window/Close");
  s.Seconds(0.5f);
  s.Tap("Home/Center/Language");
  s.Seconds(0.5f);
  ASSERT_TRUE(s.Shows("Panels/Language Panel"));
  EXPECT_TRUE(s.Shows(kLanguage + "Dim"));
}

TEST_P(PanelsAtEachAspect, TheSettingsWindowLeavesTheTopBarsAndTheLivesTimerClear) {
  test::Screens s(24, GetParam());
  // Three lives are fewer than the full five, which is what brings up the timer that this test
  // needs on screen.
  PrefInfo::SetHeart(3);
  s.Start();
  ASSERT_TRUE(s.Shows("Home/Top/Lives/Timer")) << "a life is on its way back";
  const std::vector<std::string> settingsRim = {kSettings + "Window/Close", kSettings + "Window/Ribbon",
                                                kSettings + "Window"};

  s.Tap("Home/Top/Settings");
  s.Seconds(0.5f);
  ASSERT_TRUE(s.Shows("Panels/Setting Panel"));
  ExpectApart(s, settingsRim, {"Home/Top/Lives/Timer", "Home/Top/Lives", "Home/Top/Coins", "Home/Top/Settings"});
  s.Tap(kSettings + "Window/Close");
  s.Seconds(0.5f);

  // The HUD offers the lives button or the free-life advert at random; this draw gives the
  // lives button, with its timer.
  qm::Random::InitState(1);
  // Nothing that draws random numbers may come between the seeding and this call, or the HUD could
  // pick the other button.
  s.PlayFromHome();
  ASSERT_TRUE(s.Shows(kHudPath + "Top/Lives/Timer"));
  s.Tap(kHudPath + "Top/Settings");
  s.Seconds(0.5f);
  ASSERT_TRUE(s.Shows("Panels/Setting Panel"));
  // Free Life is listed although this draw shows the lives button; ExpectApart passes over
  // whichever of the two is hidden.
  ExpectApart(s, settingsRim,
              {kHudPath + "Top/Lives/Timer", kHudPath + "Top/Lives", kHudPath + "Top/Free Life", kHudPath + "Top/Coins",
               kHudPath + "Top/Home", kHudPath + "Top/Settings", kHudPath + "Top/Normal", kHudPath + "Bottom/Retry",
               kHudPath + "Bottom/Skip"});
}

TEST_P(PanelsAtEachAspect, TheHudCoinCounterShowsTheBalanceAndFollowsIt) {
  test::Screens s(24, GetParam());
  PrefInfo::SetCoin(1250);
  PrefInfo::SetHeart(3);
  s.Start();
  s.PlayFromHome();
  const std::string coins = kHudPath + "Top/Coins";
  ASSERT_TRUE(s.Shows(coins));
  EXPECT_EQ(s.TextOf(coins + "/Coins"), "1250");

  // Every other piece of the HUD, whatever the mode shows of it.
  std::vector<std::string> pieces;
  for (const char* p : {"Top/Home", "Top/Settings", "Top/Normal", "Top/Challenge", "Top/IQ", "Top/Question",
                        "Top/Progress", "Top/Lives", "Top/Lives/Timer", "Top/Free Life", "Bottom/Retry", "Bottom/Skip",
                        "Bottom/Hint", "Scroll"})
    pieces.push_back(kHudPath + p);
  const qm::UIRect counter = Bounds(s, coins);
  // No Shows check here, unlike in ExpectApart: pieces of modes that are not on screen are
  // measured in their laid-out places as well.
  for (const auto& p : pieces) EXPECT_FALSE(Meets(counter, Bounds(s, p))) << "the coin counter lies over " << p;
  const qm::Vec2 screen = s.canvas->size();
  EXPECT_TRUE(counter.min.x >= 0 && counter.min.y >= 0 && counter.max().x <= screen.x && counter.max().y <= screen.y)
      << "on screen";

  // The coin pops when the balance changes in view, and settles back.
  auto* icon = s.Obj(coins + "/Icon")->transform;
  CoinManager::Instance->AddCoin(30);
  // Read before any frame is stepped, so the text has to change along with the balance and not
  // with the animation.
  EXPECT_EQ(s.TextOf(coins + "/Coins"), "1280");
  float biggest = 0;
  // Stepped frame by frame because the peak lies between start and end; one long step would show
  // only the settled icon.
  for (int frame = 0; frame < 20; ++frame) {
    s.sim->Step();
    biggest = std::max(biggest, icon->localScale.x);
  }
  EXPECT_GT(biggest, 1.3f) << "sin(π/2) + 0.34 at the top of the pop";
  // The peak is 1 + 0.34 = 1.34, with a little room for float error. The lower bound is looser
  // because a frame need not land exactly on the top.
  EXPECT_LE(biggest, 1.3401f);
  EXPECT_FLOAT_EQ(icon->localScale.x, 1);

  // A won level pays on the win screen; the next level's HUD shows the new balance.
  s.Mission()->SetMissionWin();
  s.Seconds(0.6f + 1.5f + 0.5f);
  ASSERT_TRUE(s.Shows("Panels/Result Panel"));
  s.Tap("Panels/Result Panel/Content/Next Big/Next");
  s.Seconds(0.5f);
  ASSERT_TRUE(s.Shows(coins));
  // 1250 + 30 added by hand + 30 for the win = 1310.
  EXPECT_EQ(s.TextOf(coins + "/Coins"), std::to_string(1280 + 30));
}

// The HUD's pieces that show together in one mode never touch one another.
TEST_P(PanelsAtEachAspect, TheHudPiecesOfEachModeStayApart) {
  test::Screens s(24, GetParam());
  s.Start();
  s.PlayFromHome();
  ASSERT_TRUE(s.Shows("Panels/Game UI"));
  struct Mode {
    const char* name;
    std::vector<std::string> own;
  };
  const std::vector<std::string> always = {"Top/Home", "Top/Settings", "Top/Coins", "Bottom/Retry", "Bottom/Skip"};
  // Only the mission's own mode is played. The other modes' pieces are compared by their places in
  // the layout, so no mode switch is needed.
  for (const Mode& m : {Mode{"normal", {"Top/Normal", "Top/Progress"}}, Mode{"challenge", {"Top/Challenge"}},
                        Mode{"IQ", {"Top/IQ", "Top/Question", "Bottom/Hint"}}}) {
    // One at a time, because these are never compared with each other: the timer is part of the
    // lives button, and the free-life button is its alternative.
    for (const char* lifeButton : {"Top/Lives", "Top/Lives/Timer", "Top/Free Life"}) {
      std::vector<std::string> shown = always;
      shown.insert(shown.end(), m.own.begin(), m.own.end());
      shown.push_back(lifeButton);
      // Starting j after i takes each pair once and never an element with itself. Normal mode has
      // 5 + 2 + 1 = 8 pieces, so 28 pairs.
      for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
          EXPECT_FALSE(Meets(Bounds(s, kHudPath + shown[i]), Bounds(s, kHudPath + shown[j])))
              << m.name << ": " << shown[i] << " meets " << shown[j];
    }
  }
}

// The size's name becomes the suffix of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Aspects, PanelsAtEachAspect,
                         ::testing::Values(test::ScreenSize{"9x16", 540, 960}, test::ScreenSize{"3x4", 720, 960},
                                           test::ScreenSize{"9x21", 540, 1260}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
