/*
 * Drives the shop, the crates, the HUD strip and a challenge grid into a chosen state on a Screens
 * fixture, then passes the picture to MaybeSave. Every test runs once per screen size and builds
 * its own fixture. Apart from the coins, progress is written before the tap or the win that leads
 * to the screen showing it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ScreensFixture.h"
#include "game/progress/CoinManager.h"
#include "game/progress/PrefInfo.h"

using namespace quill;

namespace {

// The shop, the crates, the HUD's progress strip and a challenge grid as a player sees them,
// on a 9:16 phone and a 3:4 tablet; saved under QM_SCREENSHOT_DIR/shop when it names a folder
// (docs/screenshots/shop is made this way). Each picture must show its screen.
class ShopShots : public ::testing::TestWithParam<test::ScreenSize> {
 protected:
  // The subfolder is made here, before the picture is saved, and only when the variable is set. On
  // the phone, "shop_heroes" becomes "shop/shop_heroes_9x16.png".
  std::string Name(const std::string& screen) const {
    if (const char* dir = std::getenv("QM_SCREENSHOT_DIR")) std::filesystem::create_directories(std::string(dir) + "/shop");
    return "shop/" + screen + "_" + GetParam().name + ".png";
  }
};

TEST_P(ShopShots, TheShopWithAHeroTriedOn) {
  test::Screens s(24, GetParam());
  s.Start();
  CoinManager::Instance->UpdateCoin(1250);
  // Index 1 is the second tile, so the grid shows an owned hero while Item 4, tapped next, is
  // still for sale and brings up Buy.
  PrefInfo::SetUnlocked(1, true, 0);
  s.Tap("Home/Top/Shop");
  s.Seconds(0.5f);
  s.Tap("Panels/Shop Panel/Window/Grid/Item 4");
  s.Seconds(0.5f);
  ASSERT_TRUE(s.Shows("Panels/Shop Panel/Window/Buy"));
  s.MaybeSave(Name("shop_heroes"));
  s.Tap("Panels/Shop Panel/Window/Weapons");
  s.Tap("Panels/Shop Panel/Window/Grid/Item 3");
  s.Seconds(0.5f);
  s.MaybeSave(Name("shop_weapons"));
}

TEST_P(ShopShots, TheCratesMidDraw) {
  test::Screens s(24, GetParam());
  s.Start();
  PrefInfo::SetKey(3);
  s.PlayFromHome();
  s.Mission()->SetMissionWin();
  s.Seconds(0.6f + 1.5f + 1.0f);
  ASSERT_TRUE(s.Shows("Panels/Random Crate Panel"));
  s.Tap("Panels/Random Crate Panel/Crates/Crate 2");
  // Two seconds let the first crate play out; the 0.4 after the second tap catches that one
  // midway.
  s.Seconds(2.0f);
  s.Tap("Panels/Random Crate Panel/Crates/Crate 6");
  s.Seconds(0.4f);
  s.MaybeSave(Name("crates_mid_draw"));
}

TEST_P(ShopShots, TheHudStripOnTheSecondOfThreeRounds) {
  test::Screens s(24, GetParam(), 3);
  s.Start();
  s.PlayFromHome();
  // Ending the map moves currentRound from 0 to 1, the second of three.
  s.Mission()->currentMap->Finish();
  s.Seconds(3.0f);
  ASSERT_EQ(s.Mission()->currentRound, 1);
  ASSERT_TRUE(s.Shows("Panels/Game UI/Top/Progress/Stop 3"));
  s.MaybeSave(Name("hud_progress"));
}

// Treasure mode with 70 levels, 24 normal missions; the player at normal level `normal`.
void ChallengeGrid(test::Screens& s, int normal) {
  // The temporary stream closes at the end of this statement, so the catalogue is complete on disk
  // before Start runs.
  std::ofstream(s.assets.root() + "/data/catalogue.json")
      << R"({"missionRounds": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1],)"
      << R"( "levelCounts": {"Block": 24, "Pipe": 70, "Tower": 12, "Goblin": 12, "Sword": 12, "IQ": 12}})";
  PrefInfo::SetTotalUnlockedLevel(normal, 0);
  PrefInfo::SetTotalUnlockedLevel(4, 1);
  s.Start();
  s.Tap("Home/Modes/Mode 1");
  s.Seconds(0.5f);
}

TEST_P(ShopShots, AChallengeGridOpenAndClosed) {
  {
    // The inner block destroys this fixture before the next one is built. Level 24 is past the 16
    // that Mode 1 asks for; the 10 used below is not.
    test::Screens s(24, GetParam());
    ChallengeGrid(s, 24);
    ASSERT_TRUE(s.Shows("Panels/Level Challenge Panel/Window/Open"));
    s.MaybeSave(Name("challenge_open"));
  }
  test::Screens s(24, GetParam());
  ChallengeGrid(s, 10);
  ASSERT_TRUE(s.Shows("Panels/Level Challenge Panel/Window/Closed"));
  s.MaybeSave(Name("challenge_closed"));
}

INSTANTIATE_TEST_SUITE_P(Shop, ShopShots,
                         ::testing::Values(test::ScreenSize{"9x16", 540, 960}, test::ScreenSize{"3x4", 720, 960}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
