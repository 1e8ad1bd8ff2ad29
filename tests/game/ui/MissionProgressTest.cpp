/*
 * Checks the strip of stops that shows how far the player is, in the game's top bar and on the win
 * screen. A normal mission has one stop per round, while a challenge level is shown within its
 * group of five. The tests finish rounds or set the level directly, let time pass, and then
 * compare disc pictures, icons and the fill of the bar.
 */
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/ui/Image.h"
#include "game/ui/MissionProgressPanel.h"

using namespace quill;
using test::kWin;

namespace {

constexpr const char* kStrip = "Panels/Game UI/Top/Progress";
constexpr const char* kChallengeStrip = "Panels/Game UI/Top/Challenge/Progress";

// The art file the element shows, among the strip's pictures.
std::string SpriteOf(test::Screens& s, const std::string& path) {
  // Sprites are compared by identity, which relies on Load handing back the same object for the
  // same path. A missing image or a picture not in the list ends as "<other>", so new strip art
  // has to be added here.
  auto* img = s.Obj(path)->GetComponent<qm::Image>();
  auto shown = img ? img->currentSprite() : nullptr;
  for (const char* name : {"disc-current", "disc-passed", "disc-locked", "plain", "princess", "monster", "treasure",
                           "plain-off", "princess-off", "monster-off", "treasure-off"}) {
    const std::string art = std::string("art/mission-") + name + ".svg";
    if (shown && shown == qm::Assets::Load<qm::Sprite>(art)) return art;
  }
  return "<other>";
}
float Width(test::Screens& s, const std::string& path) { return s.Obj(path)->GetComponent<qm::RectTransform>()->sizeDelta.x; }
float Fill(test::Screens& s, const std::string& path) { return s.Obj(path)->GetComponent<qm::Image>()->fillAmount; }
std::string Stop(const std::string& strip, int i) { return strip + "/Stop " + std::to_string(i + 1); }

TEST(MissionProgress, AThreeRoundMissionShowsThreeStopsAndMarksTheRoundBeingPlayed) {
  test::Screens s(24, {"9x16", 540, 960}, 3);
  s.Start();
  s.PlayFromHome();
  ASSERT_TRUE(s.Shows(kStrip));
  // The strip owns five stops, and those beyond the number of rounds are hidden.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.Shows(Stop(kStrip, i)), i < 3) << "one stop per round, stop " << i + 1;
  EXPECT_EQ(SpriteOf(s, Stop(kStrip, 0)), "art/mission-disc-current.svg");
  EXPECT_EQ(SpriteOf(s, Stop(kStrip, 1)), "art/mission-disc-locked.svg");
  EXPECT_EQ(SpriteOf(s, Stop(kStrip, 0) + "/Icon"), "art/mission-plain.svg") << "the round on screen is in colour";
  EXPECT_EQ(SpriteOf(s, Stop(kStrip, 2) + "/Icon"), "art/mission-plain-off.svg") << "rounds ahead are greyed";
  // This is integer arithmetic: 3 * 479 is 1437, and a fifth of that is cut to 287, not 287.4. The
  // bar must have that whole width.
  EXPECT_FLOAT_EQ(Width(s, std::string(kStrip) + "/Back"), 3 * 479 / 5);
  EXPECT_FLOAT_EQ(Fill(s, std::string(kStrip) + "/Fill"), 0) << "nothing won yet";

  // A treasure round ahead shows the treasure, greyed.
  s.Mission()->maps[2]->isTreasure = true;
  // The treasure flag was set with the strip already on screen, so the icon is checked only after
  // the next round has begun.
  s.Mission()->currentMap->Finish();
  s.Seconds(3.0f);
  ASSERT_EQ(s.Mission()->currentRound, 1);
  EXPECT_EQ(SpriteOf(s, Stop(kStrip, 0)), "art/mission-disc-passed.svg");
  EXPECT_EQ(SpriteOf(s, Stop(kStrip, 1)), "art/mission-disc-current.svg");
  EXPECT_EQ(SpriteOf(s, Stop(kStrip, 2) + "/Icon"), "art/mission-treasure-off.svg");
  // The fill is rounds won over rounds in all, here one of three.
  EXPECT_NEAR(Fill(s, std::string(kStrip) + "/Fill"), 1.0f / 3, 1e-5);
}

TEST(MissionProgress, TheWinScreenShowsTheStripOfTheMissionJustWon) {
  test::Screens s(24, {"9x16", 540, 960}, 2);
  s.Start();
  s.PlayFromHome();
  for (int round = 0; round < 2; ++round) {
    s.Mission()->currentMap->Finish();
    // Finishing works on the current map, so the next round must be in place before the loop
    // finishes it.
    s.Seconds(3.5f);
  }
  ASSERT_TRUE(s.Shows(kWin));
  const std::string strip = std::string(kWin) + "/Progress";
  ASSERT_TRUE(s.Shows(strip));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.Shows(Stop(strip, i)), i < 2) << i;
  EXPECT_EQ(SpriteOf(s, Stop(strip, 0)), "art/mission-disc-passed.svg");
  // No round follows the last one, so its stop stays marked as current even though the mission is
  // won.
  EXPECT_EQ(SpriteOf(s, Stop(strip, 1)), "art/mission-disc-current.svg");
}

TEST(MissionProgress, AChallengeLevelShowsItsGroupOfFive) {
  struct Case {
    int level, current;
  };
  // The stop is (level - 1) % 5: level 7 is the second of 6 to 10 and gives 1, level 10 gives 4,
  // and level 11 starts a new group at 0.
  for (Case c : {Case{1, 0}, Case{7, 1}, Case{10, 4}, Case{11, 0}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    test::Screens s;
    s.Start();
    s.PlayFromHome();
    // The running game is switched to the challenge mode by hand, which needs no challenge level
    // file; SetUp then redraws the top bar for it.
    GameController::Instance->currentMode = 1;
    GameController::Instance->currentLevel = c.level;
    GameUI::Instance->SetUp(c.level, 1);
    s.Seconds(0.2f);
    ASSERT_TRUE(s.Shows(kChallengeStrip));
    EXPECT_FALSE(s.Shows(kStrip)) << "the normal mode's strip is hidden";
    for (int i = 0; i < 5; ++i) {
      EXPECT_TRUE(s.Shows(Stop(kChallengeStrip, i)));
      const char* disc = i == c.current ? "current" : i < c.current ? "passed" : "locked";
      EXPECT_EQ(SpriteOf(s, Stop(kChallengeStrip, i)), std::string("art/mission-disc-") + disc + ".svg") << i;
    }
    // All five stops show, so the bar has its full width.
    EXPECT_FLOAT_EQ(Width(s, std::string(kChallengeStrip) + "/Back"), 479);
    // Only levels before the current one count: level 7 fills 0.2, and level 10, the last of its
    // group, fills 0.8.
    EXPECT_NEAR(Fill(s, std::string(kChallengeStrip) + "/Fill"), c.current / 5.0f, 1e-5);
  }
}

}  // namespace
