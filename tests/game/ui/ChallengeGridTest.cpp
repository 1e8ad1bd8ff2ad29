/*
 * Drives the challenge level grid by tapping through simulated screens, then reads back which
 * objects show, their texts and the lock state of the buttons. The tests write a catalogue and set
 * the saved progress before Start, because the grid they open is built from both. All but the IQ
 * case enter through the mode buttons on the home screen and step time forward before checking.
 * The grid has twenty slots that are reused from page to page, so a slot stands for a different
 * level on each page.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ScreensFixture.h"
#include "game/flow/Controller.h"
#include "game/progress/PrefInfo.h"
#include "game/ui/LevelButton.h"
#include "game/ui/LevelChallengePanel.h"

using namespace quill;
using test::kHud;

namespace {

constexpr const char* kGrid = "Panels/Level Challenge Panel";
// Takes a slot counted from 0, while the objects are named from 1: Button(2) is "Level 3". The
// name belongs to the slot, so on the fourth page Button(0) shows level 61.
std::string Button(int i) { return std::string(kGrid) + "/Window/Open/Grid/Level " + std::to_string(i + 1); }
LevelButton* ButtonAt(test::Screens& s, int i) { return s.Obj(Button(i))->GetComponent<LevelButton>(); }

// 24 one-round normal missions and challenge modes of these sizes; level `playable` of the
// treasure mode exists as a file, so it can be played.
void Catalogue(test::Screens& s, int pipe, int tower, int goblin, int sword, int iq, int playable = 0) {
  // The unnamed stream closes at the end of the statement, so the whole catalogue is on disk
  // before the caller goes on to Start.
  std::ofstream(s.assets.root() + "/data/catalogue.json")
      << R"({"missionRounds": [)" << "1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1"
      << R"(], "levelCounts": {"Block": 24, "Pipe": )" << pipe << R"(, "Tower": )" << tower << R"(, "Goblin": )" << goblin
      << R"(, "Sword": )" << sword << R"(, "IQ": )" << iq << "}}";
  // Tests that only look at the grid need no level file.
  if (playable <= 0) return;
  // An ofstream does not create folders, so the level's folder has to exist first.
  std::filesystem::create_directories(s.assets.root() + "/levels/Pipe");
  std::ofstream(s.assets.root() + "/levels/Pipe/Level " + std::to_string(playable) + ".json")
      << R"({"name": "Treasure )" << playable << R"(", "components": [{"type": "ScreensRoundMap"}], "children": [
        {"name": "Hero", "tag": "Hero", "components": [{"type": "SkeletonAnimation", "skeletonData": "skeletons/hero.json", "animationName": "idle"}]}]})";
}

// A failed ASSERT leaves only this helper, not the test that called it, and it compiles only
// because the helper returns void. Callers therefore check for the panel they expect themselves.
void OpenMode(test::Screens& s, int mode) {
  ASSERT_TRUE(s.Shows("Home/Modes")) << "the modes show from normal level 10";
  s.Tap("Home/Modes/Mode " + std::to_string(mode));
  s.Seconds(0.4f);
}

TEST(ChallengeGrid, AClosedModeSaysAtWhichNormalLevelItOpensAndPlaysTheNormalMode) {
  test::Screens s;
  Catalogue(s, 70, 12, 12, 12, 12);
  // Level 10 is enough for the mode buttons to show on the home screen but below the 16 at which
  // mode 1 opens.
  PrefInfo::SetTotalUnlockedLevel(10, 0);
  s.Start();
  OpenMode(s, 1);
  ASSERT_TRUE(s.Shows(kGrid));
  EXPECT_TRUE(s.Shows(std::string(kGrid) + "/Window/Closed"));
  EXPECT_FALSE(s.Shows(std::string(kGrid) + "/Window/Open"));
  EXPECT_EQ(s.TextOf(std::string(kGrid) + "/Window/Closed/Message"), "Opens at normal level 16");
  EXPECT_EQ(s.TextOf(std::string(kGrid) + "/Window/Closed/Normal Level/Text"), "LEVEL 10");
  EXPECT_EQ(s.TextOf(std::string(kGrid) + "/Window/Ribbon/Title"), "TREASURE MODE");

  s.Tap(std::string(kGrid) + "/Window/Closed/Play Normal");
  // Long enough for the grid to close and the mission to be on screen.
  s.Seconds(3.5f);
  EXPECT_FALSE(s.Shows(kGrid));
  ASSERT_TRUE(s.Shows(kHud));
  EXPECT_EQ(GameController::Instance->currentMode, 0);
  EXPECT_EQ(GameController::Instance->currentLevel, 10) << "the next normal mission";
}

TEST(ChallengeGrid, TenOpenAndFourUnlockedOpensTheFirstFourAndMarksTheFourth) {
  test::Screens s;
  // Level 3 is the one played at the end, so it is the only treasure level that gets a file.
  Catalogue(s, 70, 12, 12, 12, 12, 3);
  PrefInfo::SetTotalUnlockedLevel(24, 0);  // normal level 24: the thresholds 16 and 22 are passed
  PrefInfo::SetTotalUnlockedLevel(4, 1);
  s.Start();
  // Ten levels are open to the mode, yet only four are unlocked by play. The buttons below follow
  // the smaller number.
  ASSERT_EQ(Controller::Instance->GetMaxLevel(1), 10);
  OpenMode(s, 1);
  ASSERT_TRUE(s.Shows(std::string(kGrid) + "/Window/Open"));
  // Pages count the whole mode, locked levels included: 70 levels at 20 a page make 4 pages.
  EXPECT_EQ(s.TextOf(std::string(kGrid) + "/Window/Open/Pages/Text"), "1/4");
  for (int i = 0; i < 20; ++i) {
    // Slots 0 to 3 hold levels 1 to 4 and are open; the selection sits on the last of them, slot
    // 3.
    EXPECT_EQ(ButtonAt(s, i)->isLocked, i >= 4) << "level " << i + 1;
    EXPECT_EQ(ButtonAt(s, i)->isSelected, i == 3) << "level " << i + 1;
  }
  s.Tap(std::string(kGrid) + "/Window/Open/Pages/Next");
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(ButtonAt(s, i)->isLocked) << "level " << i + 21;

  // A locked level says so; an open one is played.
  s.Tap(Button(0));
  // The tap landed while page 2 was showing, so it asked for level 21, which is locked.
  s.Seconds(0.4f);
  EXPECT_TRUE(s.Shows("Panels/Message Panel"));
  s.Tap("Panels/Message Panel/Window/Close");
  s.Seconds(0.4f);
  // Back on page 1, slot 2 is level 3 again; on page 2 it would be level 23.
  s.Tap(std::string(kGrid) + "/Window/Open/Pages/Previous");
  s.Tap(Button(2));
  s.Seconds(3.5f);
  EXPECT_FALSE(s.Shows(kGrid));
  ASSERT_TRUE(s.Shows(kHud));
  EXPECT_EQ(GameController::Instance->currentMode, 1);
  EXPECT_EQ(GameController::Instance->currentLevel, 3);
}

TEST(ChallengeGrid, ModesTwoToFiveAreNeverClosedAndOpenUpToTheirUnlockedCount) {
  for (int mode = 2; mode <= 5; ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    // A fresh set of screens for each mode, so progress and panels from the previous one do not
    // carry over.
    test::Screens s;
    Catalogue(s, 70, 12, 12, 12, 12);
    PrefInfo::SetTotalUnlockedLevel(10, 0);
    PrefInfo::SetTotalUnlockedLevel(3, mode);
    s.Start();
    if (mode == 5) {
      // The IQ button opens its packs (the home screen's rule), so the IQ grid is asked for directly.
      LevelChallengePanel::Instance->SetUp(5);
      s.Seconds(0.4f);
    } else {
      OpenMode(s, mode);
    }
    ASSERT_TRUE(s.Shows(kGrid));
    EXPECT_TRUE(s.Shows(std::string(kGrid) + "/Window/Open"));
    EXPECT_FALSE(s.Shows(std::string(kGrid) + "/Window/Closed"));
    // Twelve levels leave slots 12 to 19 unused, and those must be hidden rather than shown as
    // locked.
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(s.Shows(Button(i)), i < 12) << "one button per level";
      if (i < 12) {
        EXPECT_EQ(ButtonAt(s, i)->isLocked, i >= 3) << i;
      }
    }
    EXPECT_FALSE(s.Shows(std::string(kGrid) + "/Window/Open/Pages/Next")) << "one page";
    EXPECT_EQ(s.TextOf(std::string(kGrid) + "/Window/Ribbon/Title"), Controller::MODE_NAMES[static_cast<size_t>(mode)]);
  }
}

TEST(ChallengeGrid, PagingWrapsBothWays) {
  test::Screens s;
  Catalogue(s, 70, 12, 12, 12, 12);
  PrefInfo::SetTotalUnlockedLevel(24, 0);
  s.Start();
  OpenMode(s, 1);
  const std::string pages = std::string(kGrid) + "/Window/Open/Pages";
  s.Tap(pages + "/Previous");
  EXPECT_EQ(s.TextOf(pages + "/Text"), "4/4") << "back from the first page is the last";
  // Three full pages hold levels 1 to 60, which leaves ten for the last page.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(s.Shows(Button(i)), i < 10) << "levels 61-70, then nothing";
  EXPECT_EQ(s.TextOf(Button(0) + "/Text"), "61");
  s.Tap(pages + "/Next");
  EXPECT_EQ(s.TextOf(pages + "/Text"), "1/4") << "on from the last page is the first";
  EXPECT_EQ(s.TextOf(Button(0) + "/Text"), "1");
}

TEST(ChallengeGrid, AModeWithNoLevelsSaysMoreAreComing) {
  test::Screens s;
  // A Tower count of 0 leaves mode 2 without levels.
  Catalogue(s, 70, 0, 12, 12, 12);
  PrefInfo::SetTotalUnlockedLevel(10, 0);
  s.Start();
  OpenMode(s, 2);
  EXPECT_FALSE(s.Shows(kGrid));
  EXPECT_TRUE(s.Shows("Panels/Finish Endless Panel"));
}

}  // namespace
