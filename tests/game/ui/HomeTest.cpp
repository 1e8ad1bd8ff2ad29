#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "game/progress/PrefInfo.h"
#include "game/ui/MessagePanel.h"

using namespace quill;

namespace {

TEST(HomeScreen, TheChallengesShowFromTheTenthLevel) {
  for (int next : {9, 10}) {
    SCOPED_TRACE(next);
    test::Screens s;
    PrefInfo::SetTotalUnlockedLevel(next, 0);
    s.Start();
    EXPECT_EQ(s.Shows("Home/Modes"), next >= 10);
    EXPECT_EQ(s.TextOf("Home/Center/Progress/Text"), "LEVEL " + std::to_string(next) + " / 24");
  }
}

TEST(HomeScreen, ASecondPlayPressWhileStartingDoesNothing) {
  test::Screens s;
  s.Start();
  Home::Instance->PlayNow();
  Home::Instance->PlayNow();
  s.Seconds(3.5f);
  EXPECT_EQ(GameController::Instance->playCount, 1);
  EXPECT_EQ(GameController::Instance->currentLevel, 1);
}

TEST(HomeScreen, IQPacksResumeOrRestartAndLockedOnesSaySo) {
  test::Screens s;
  PrefInfo::SetTotalUnlockedLevel(24, 0);
  s.Start();
  Controller::Instance->iqUnlockLevel = {20, 999, 999, 999};
  struct Case {
    int progress, expected;
  };
  for (Case c : {Case{7, 7}, Case{25, 1}, Case{10, 10}, Case{11, 1}}) {
    PrefInfo::SetTotalUnlockedLevel(c.progress, 5);
    Home::Instance->PlayIQMode(0);
    EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(5), c.expected) << c.progress;
    EXPECT_EQ(Controller::Instance->iqPack, 0);
    Home::Instance->isStarted = false;
  }
  s.Seconds(0.5f);
  auto& loc = qm::Localization::Default();
  Home::Instance->PlayIQMode(1);
  EXPECT_EQ(MessagePanel::Instance->shownMessage, loc.Get("/Message/ComingSoonText"));
  Controller::Instance->iqUnlockLevel[1] = 200;
  Home::Instance->PlayIQMode(1);
  EXPECT_EQ(MessagePanel::Instance->shownMessage, "THIS MODE WILL BE UNLOCKED AT LEVEL 200");
  EXPECT_EQ(MessagePanel::Instance->shownTitle, loc.Get("/Common/MessageText"));
}

}  // namespace

namespace {

// The progress line counts the rounds a player sees, in every language: three-round missions
// make the round count and the mission count differ.
TEST(HomeScreen, TheProgressLineCountsTheSameRoundsAfterALanguageSwitch) {
  test::Screens s(4, {"9x16", 540, 960}, 3);
  PrefInfo::SetTotalUnlockedLevel(2, 0);
  s.Start();
  EXPECT_EQ(s.TextOf("Home/Center/Progress/Text"), "LEVEL 4 / 12");
  qm::Localization::Default().SetLanguage("fr");
  EXPECT_EQ(s.TextOf("Home/Center/Progress/Text"), "NIVEAU 4 / 12");
  qm::Localization::Default().SetLanguage("en");
  EXPECT_EQ(s.TextOf("Home/Center/Progress/Text"), "LEVEL 4 / 12");
}

// A mode that says "Coming soon" has no levels: its tap says more levels are coming instead of
// naming an unlock level. A mode with levels that is still locked names its unlock level.
TEST(HomeScreen, AModeWithoutLevelsOpensTheEndOfContentPanel) {
  test::Screens s;
  PrefInfo::SetTotalUnlockedLevel(10, 0);
  s.Start();
  ASSERT_TRUE(s.Shows("Home/Modes"));
  EXPECT_EQ(s.TextOf("Home/Modes/Mode 2/Text"), qm::Localization::Default().Get("/Common/ComingSoonText"));
  s.Tap("Home/Modes/Mode 2");
  s.Seconds(0.5f);
  EXPECT_TRUE(s.Shows("Panels/Finish Endless Panel"));
  EXPECT_FALSE(MessagePanel::Instance->IsShowing());
  EXPECT_EQ(GameController::Instance->playCount, 0);
}

}  // namespace
