/*
 * Plays whole stretches of the game through its real scene: winning, losing, running out of lives,
 * pausing, choosing levels, changing language and flipping settings. Each test builds a Screens
 * fixture, starts the scene, acts through taps, the back key or direct calls for events such as a
 * win, then checks both what is on screen and what was stored. Screens open and close over time,
 * so the waits between steps are part of each scenario. Progress that a scenario depends on is
 * written before Start.
 */
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "game/flow/NormalLevelMap.h"
#include "game/progress/PrefInfo.h"
#include "game/ui/LanguagePanel.h"
#include "game/ui/LevelButton.h"
#include "game/ui/QuitPanel.h"
#include "game/ui/SelectLevelPanel.h"
#include "game/ui/SettingPanel.h"

using namespace quill;
using test::kHud;
using test::kLose;
using test::kWin;

namespace {


TEST(Scenario, HomePlayWinPaysThirtyOnceAndGoesOnToTheNextLevel) {
  test::Screens s;
  s.Start();
  EXPECT_EQ(s.TextOf("Home/Center/Progress/Text"), "LEVEL 1 / 24");
  EXPECT_EQ(s.TextOf("Home/Top/Coins/Coins"), "0");
  s.PlayFromHome();
  ASSERT_TRUE(s.Shows(kHud));
  EXPECT_FALSE(s.Shows("Home"));
  EXPECT_EQ(s.TextOf("Panels/Game UI/Top/Normal/Text"), "LEVEL 001");
  EXPECT_EQ(GameController::Instance->currentLevel, 1);

  s.Mission()->SetMissionWin();  // the hero reached the chest
  s.Seconds(0.6f + 1.5f + 0.5f);
  ASSERT_TRUE(s.Shows(kWin));
  EXPECT_FALSE(s.Shows(kHud));
  EXPECT_EQ(s.TextOf("Panels/Result Panel/Content/Reward/Coins"), "+30");
  EXPECT_EQ(s.TextOf("Panels/Result Panel/Content/Level"), "LEVEL 001");
  auto& store = qm::KeyValueStore::Default();
  // The default of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(store.GetInt("Coin", -1), 30);
  EXPECT_EQ(s.TextOf("Panels/Result Panel/Coins/Coins"), std::to_string(store.GetInt("Coin", -1)))
      << "the counter on screen is the stored balance";
  // The IQ figure climbs to its value, so it is compared only after the count has had time to end.
  s.Seconds(1.5f);
  EXPECT_EQ(s.TextOf("Panels/Result Panel/Content/IQ/Text"), ResultPanel::IQLine(PrefInfo::GetIQ())) << "counted up";

  // A second tap lands on a closing screen and changes nothing.
  s.Tap("Panels/Result Panel/Content/Next Big/Next");
  // The tap turns canClick off at once, while the screen is still closing.
  EXPECT_FALSE(ResultPanel::Instance->canClick);
  s.Seconds(0.3f);
  EXPECT_FALSE(s.Shows(kWin));
  ASSERT_TRUE(s.Shows(kHud));
  EXPECT_EQ(GameController::Instance->currentLevel, 2);
  EXPECT_EQ(s.TextOf("Panels/Game UI/Top/Normal/Text"), "LEVEL 002");
  // Two more seconds give a late second payment time to show up in the store.
  s.Seconds(2.0f);
  EXPECT_EQ(store.GetInt("Coin", -1), 30) << "paid once";
  EXPECT_EQ(CoinManager::Instance->GetCoin(), 30);
}

TEST(Scenario, ALossOpensTheLoseScreenAndRetrySetsTheSameRoundUpAgain) {
  test::Screens s;
  s.Start();
  s.PlayFromHome();
  NormalLevelMap* mission = s.Mission();
  ASSERT_TRUE(mission);
  // The reference turns false once its object is destroyed, which is tested after the retry. A
  // plain pointer would be left dangling.
  qm::ObjectRef<qm::GameObject> firstLayout = mission->content;
  mission->Lose();  // the hero burnt
  s.Seconds(2.3f);
  ASSERT_TRUE(s.Shows(kLose));
  // The loss has cost one of the five lives.
  EXPECT_EQ(HeartManager::Instance->GetHeart(), 4);
  EXPECT_TRUE(s.Shows("Panels/Result Panel Fail/Content/Retry"));
  EXPECT_TRUE(s.Shows("Panels/Result Panel Fail/Content/Skip"));
  EXPECT_FALSE(s.Shows("Panels/Result Panel Fail/Content/Lives"));
  EXPECT_EQ(s.TextOf("Panels/Result Panel Fail/Content/Level"), "LEVEL 001");

  s.Tap("Panels/Result Panel Fail/Content/Retry");
  s.Seconds(0.4f);
  EXPECT_FALSE(s.Shows(kLose));
  ASSERT_TRUE(s.Shows(kHud));
  // Only the content under the mission is replaced; the mission pointer taken before the loss
  // stays valid.
  EXPECT_EQ(s.Mission(), mission) << "the level object is reused, not loaded again";
  EXPECT_EQ(GameController::Instance->currentLevel, 1);
  EXPECT_FALSE(firstLayout) << "the round is a fresh copy of its layout";
  EXPECT_TRUE(mission->currentMap->gameObject->activeInHierarchy());
  EXPECT_FALSE(GameController::Instance->isLevelDone);
}

TEST(Scenario, WithoutLivesTheLoseScreenOffersALifeAndStaysOpen) {
  test::Screens s;
  s.Start();
  s.PlayFromHome();
  // Uses up all five lives, so the loss that follows finds none left.
  for (int i = 0; i < 5; ++i) HeartManager::Instance->UseHeart();
  GameController::Instance->GameOver();
  s.Seconds(1.3f);
  ASSERT_TRUE(s.Shows(kLose));
  EXPECT_TRUE(s.Shows("Panels/Result Panel Fail/Content/Lives/More Lives"));
  EXPECT_TRUE(s.Shows("Panels/Result Panel Fail/Content/No Lives"));
  EXPECT_FALSE(s.Shows("Panels/Result Panel Fail/Content/Retry"));
  // Together with the wait above, this carries the press past the second for which a newly opened
  // panel rests the back key.
  s.Seconds(1.0f);
  s.Back();  // retry refused: no lives
  s.Seconds(0.4f);
  EXPECT_TRUE(s.Shows(kLose));
  // The refused retry must leave the buttons usable, or the player would be stuck on this screen.
  EXPECT_TRUE(ResultPanelFail::Instance->canClick);
}

TEST(Scenario, BackClosesTheTopPanelAndOnTheHomeScreenOffersToQuit) {
  test::Screens s;
  s.Start();
  s.Tap("Home/Center/Levels");
  ASSERT_TRUE(s.Shows("Panels/Select Level Panel"));
  s.Tap("Panels/Select Level Panel/Window/Grid/Level 9");  // locked
  ASSERT_TRUE(s.Shows("Panels/Message Panel"));
  EXPECT_EQ(s.TextOf("Panels/Message Panel/Window/Message"), "Keep playing to unlock");
  s.Back();
  s.Seconds(0.3f);
  EXPECT_TRUE(s.Shows("Panels/Message Panel")) << "a panel rests the back key for a second after opening";
  // 0.3 + 1.0 = 1.3 s since the message opened, so its rest is over.
  s.Seconds(1.0f);
  s.Back();
  s.Back();  // within half a second of the first: ignored
  s.Seconds(0.3f);
  EXPECT_FALSE(s.Shows("Panels/Message Panel"));
  EXPECT_TRUE(s.Shows("Panels/Select Level Panel"));
  // 0.3 + 0.5 = 0.8 s since the last press that counted, beyond the half second between presses.
  s.Seconds(0.5f);
  s.Back();
  s.Seconds(0.3f);
  EXPECT_FALSE(s.Shows("Panels/Select Level Panel"));
  // The press that closed the last panel must not also reach the home screen and raise the quit
  // offer.
  EXPECT_FALSE(Home::Instance->isQuitActive);
  EXPECT_FALSE(s.Shows("Panels/Quit Panel"));

  s.Seconds(0.6f);
  s.Back();  // nothing open: the home screen offers to quit
  ASSERT_TRUE(s.Shows("Panels/Quit Panel"));
  s.Seconds(1.1f);
  // Back on the quit panel means no: it closes the offer and the game runs on.
  s.Back();
  s.Seconds(0.3f);
  EXPECT_FALSE(s.Shows("Panels/Quit Panel"));
  EXPECT_TRUE(s.Shows("Home"));
  EXPECT_FALSE(s.engine.IsQuitRequested());
  s.Seconds(0.6f);
  s.Back();
  // Only 0.1 s after the panel opened: the rest holds up the back key, not taps on the buttons.
  s.Seconds(0.1f);
  s.Tap("Panels/Quit Panel/Window/Yes");
  EXPECT_TRUE(s.engine.IsQuitRequested());
}

TEST(Scenario, BackInALevelPausesAndTheNextBackResumes) {
  test::Screens s;
  s.Start();
  s.PlayFromHome();
  // Lets more than a second pass before the first press, so no rest can swallow it.
  s.Seconds(1.1f);
  s.Back();
  ASSERT_TRUE(s.Shows("Panels/Setting Panel")) << "the settings panel is the pause screen";
  // Pins cannot be drawn while paused; resuming has to give that back.
  EXPECT_FALSE(GameController::Instance->canDrawPin);
  s.Seconds(1.1f);
  s.Back();
  s.Seconds(0.3f);
  EXPECT_FALSE(s.Shows("Panels/Setting Panel"));
  EXPECT_TRUE(s.Shows(kHud));
  EXPECT_TRUE(GameController::Instance->canDrawPin);
}

// A round skipped from the lose screen in the middle of a mission puts the player back in play:
// the back key pauses again.
TEST(Scenario, BackPausesAgainAfterTheLoseScreensSkipInTheMiddleOfAMission) {
  // Two rounds per mission, where the default is one: with a single round, a skip would have no
  // next round to land in.
  test::Screens s(4, {"9x16", 540, 960}, 2);
  s.Start();
  s.PlayFromHome();
  s.Mission()->Lose();
  s.Seconds(2.3f);
  ASSERT_TRUE(s.Shows(kLose));
  s.Tap("Panels/Result Panel Fail/Content/Skip");
  // The skip is paid for by an advert, so the test reports the reward itself.
  MasterControl::Instance->OnRewardedAd();  // the advert paid
  s.Seconds(2.5f);
  ASSERT_TRUE(s.Shows(kHud));
  // Rounds count from 0, so 1 is the second and last round of this mission.
  ASSERT_EQ(s.Mission()->currentRound, 1) << "the next round of the same mission";
  s.Back();
  EXPECT_TRUE(s.Shows("Panels/Setting Panel")) << "the back key pauses";
}

// A page holds 20 tiles. With 22 missions unlocked, level 22 is the next one and sits on the
// second page, which is page 1.
struct GridCase {
  int unlockedMissions;  // "TotalUnlockedLevel_Block"
  int page;              // from 0
  int selected;          // level number shown as next
};

TEST(Scenario, TheLevelGridMarksPassedNextAndLockedLevels) {
  for (GridCase c : {GridCase{1, 0, 1}, GridCase{6, 0, 6}, GridCase{22, 1, 22}}) {
    SCOPED_TRACE(c.unlockedMissions);
    test::Screens s;
    // Written after the fixture is built and before Start, so the scene comes up with this
    // progress.
    PrefInfo::SetTotalUnlockedLevel(c.unlockedMissions, 0);
    s.Start();
    s.Tap("Home/Center/Levels");
    ASSERT_TRUE(s.Shows("Panels/Select Level Panel"));
    EXPECT_EQ(SelectLevelPanel::Instance->current, c.page);
    EXPECT_EQ(s.TextOf("Panels/Select Level Panel/Window/Pages/Text"), std::to_string(c.page + 1) + "/2");
    const auto passed = qm::Assets::Load<qm::Sprite>("art/ui-tile-passed.svg");
    const auto next = qm::Assets::Load<qm::Sprite>("art/ui-tile-current.svg");
    const auto locked = qm::Assets::Load<qm::Sprite>("art/ui-tile-locked.svg");
    for (int i = 0; i < 20; ++i) {
      auto* button = SelectLevelPanel::Instance->buttons[static_cast<size_t>(i)].get();
      // The same 20 buttons serve both pages: on page 1, button 1 shows level 1 * 20 + 1 + 1 = 22.
      const int shown = c.page * 20 + i + 1;
      // The fixture has 24 levels, so on page 1 the buttons from index 4 on have nothing to show
      // and must be off.
      if (shown > 24) {
        EXPECT_FALSE(button->gameObject->activeSelf()) << shown;
        continue;
      }
      EXPECT_EQ(button->levelText->text, std::to_string(shown));
      auto sprite = button->panelImg->currentSprite();
      // For 22 unlocked, level 21 is passed, 22 is next, and 23 and 24 are locked.
      const auto& expected = shown < c.selected ? passed : shown == c.selected ? next : locked;
      EXPECT_EQ(sprite, expected) << shown;
      EXPECT_EQ(button->isLocked, shown > c.selected) << shown;
    }
  }
}

TEST(Scenario, TheLevelGridTurnsPagesAndStartsAPassedLevel) {
  test::Screens s;
  PrefInfo::SetTotalUnlockedLevel(6, 0);
  s.Start();
  s.Tap("Home/Center/Levels");
  s.Tap("Panels/Select Level Panel/Window/Pages/Next");
  EXPECT_EQ(s.TextOf("Panels/Select Level Panel/Window/Pages/Text"), "2/2");
  // Tiles are named by their place on the page, not by the level they show: Level 4 on page 2 is
  // level 24.
  EXPECT_TRUE(s.Shows("Panels/Select Level Panel/Window/Grid/Level 4"));
  EXPECT_FALSE(s.Shows("Panels/Select Level Panel/Window/Grid/Level 5")) << "24 levels: page 2 has four";
  s.Tap("Panels/Select Level Panel/Window/Pages/Next");
  EXPECT_EQ(s.TextOf("Panels/Select Level Panel/Window/Pages/Text"), "1/2") << "wraps round";
  s.Tap("Panels/Select Level Panel/Window/Pages/Previous");
  EXPECT_EQ(s.TextOf("Panels/Select Level Panel/Window/Pages/Text"), "2/2");
  // Back on page 1, where a tile's name and its level number agree, so the tap below starts level
  // 3.
  s.Tap("Panels/Select Level Panel/Window/Pages/Previous");
  s.Tap("Panels/Select Level Panel/Window/Grid/Level 3");
  s.Seconds(3.5f);
  EXPECT_FALSE(s.Shows("Panels/Select Level Panel"));
  ASSERT_TRUE(s.Shows(kHud));
  EXPECT_EQ(GameController::Instance->currentLevel, 3);
}

TEST(Scenario, SwitchingLanguageRewritesTheScreensAndIsRemembered) {
  {
    test::Screens s;
    s.Start();
    EXPECT_EQ(s.TextOf("Home/Center/Play/Label"), "PLAY");
    s.Tap("Home/Top/Settings");
    EXPECT_EQ(s.TextOf("Panels/Setting Panel/Window/Language/Code"), "EN");
    s.Tap("Panels/Setting Panel/Window/Language");
    ASSERT_TRUE(s.Shows("Panels/Language Panel"));
    EXPECT_EQ(s.TextOf("Panels/Language Panel/Window/Language fr/Name"), "Français");
    s.Tap("Panels/Language Panel/Window/Language fr");
    // The choice is stored as soon as it is tapped, with the panel still open.
    EXPECT_EQ(qm::KeyValueStore::Default().GetString("Language", ""), "fr");
    // Screens beneath the list change in place, without a restart; the lines below include texts
    // with numbers filled in.
    EXPECT_EQ(s.TextOf("Home/Center/Play/Label"), "JOUER");
    EXPECT_EQ(s.TextOf("Panels/Setting Panel/Window/Ribbon/Title"), "RÉGLAGES");
    EXPECT_EQ(s.TextOf("Panels/Setting Panel/Window/Language/Code"), "FR");
    EXPECT_EQ(s.TextOf("Panels/Setting Panel/Window/Version"), "Version 1.0.0");
    EXPECT_EQ(s.TextOf("Home/Center/Progress/Text"), "NIVEAU 1 / 24");
    auto flag = qm::Assets::Load<qm::Sprite>("art/flag-fr.svg");
    EXPECT_EQ(s.Obj("Panels/Setting Panel/Window/Language/Flag")->GetComponent<qm::Image>()->currentSprite(), flag);
    auto* panel = LanguagePanel::Instance;
    // The highlight follows the choice: the picked language takes pickC and the former one falls
    // back to defC.
    EXPECT_EQ(panel->dict["fr"]->color, panel->pickC);
    EXPECT_EQ(panel->dict["en"]->color, panel->defC);
    s.Tap("Panels/Language Panel/Window/Language de");
    EXPECT_EQ(s.TextOf("Home/Center/Play/Label"), "SPIELEN");
    s.Tap("Panels/Language Panel/Window/Language fr");
  }
  // The next start is in French.
  qm::Localization::Default().SetLanguage("en");
  test::Screens again;
  // The constructor sets English and Start builds the scene, so the key is written in between:
  // French can then come only from the stored choice.
  qm::KeyValueStore::Default().SetString("Language", "fr");
  again.Start();
  EXPECT_EQ(qm::Localization::Default().language(), "fr");
  EXPECT_EQ(again.TextOf("Home/Center/Play/Label"), "JOUER");
}

TEST(Scenario, SettingsSwitchesArePersistedAndShown) {
  test::Screens s;
  s.Start();
  auto& store = qm::KeyValueStore::Default();
  int changes = 0;
  // The listener list is static and the callback refers to a local counter, so it has to be
  // removed before the test returns.
  auto id = SettingPanel::onChangedListener.Add([&] { ++changes; });
  s.Tap("Home/Top/Settings");
  ASSERT_TRUE(s.Shows("Panels/Setting Panel"));
  struct Row {
    const char* row;
    const char* key;
    int initial;
  };
  // Each switch is flipped and flipped back, so a row leaves the settings as it found them.
  // Quality is the odd one: it stores LowSettings, which begins at 0.
  for (Row r : {Row{"Sound", "SoundOn", 1}, Row{"Music", "MusicOn", 1}, Row{"Vibration", "Vibration", 1},
                Row{"Quality", "LowSettings", 0}}) {
    SCOPED_TRACE(r.key);
    const std::string sw = std::string("Panels/Setting Panel/Window/") + r.row + "/Switch";
    EXPECT_EQ(s.Shows(sw + "/On"), r.initial == 1);
    s.Tap(sw);
    EXPECT_EQ(store.GetInt(r.key, -1), 1 - r.initial);
    EXPECT_EQ(s.Shows(sw + "/On"), 1 - r.initial == 1);
    // On and Off are separate objects, and exactly one of them must show.
    EXPECT_EQ(s.Shows(sw + "/Off"), 1 - r.initial == 0);
    s.Tap(sw);
    EXPECT_EQ(store.GetInt(r.key, -1), r.initial);
    EXPECT_EQ(s.Shows(sw + "/On"), r.initial == 1);
  }
  // Eight taps in all, but only the two on Quality reach this listener.
  EXPECT_EQ(changes, 2) << "low quality on and off";
  s.Tap("Panels/Setting Panel/Window/Quality/Switch");
  EXPECT_TRUE(SettingPanel::Instance->isLowSettings);
  s.Tap("Panels/Setting Panel/Window/Sound/Switch");
  EXPECT_FALSE(SettingPanel::Instance->isSFXEnabled);
  SettingPanel::onChangedListener.Remove(id);
}

}  // namespace
