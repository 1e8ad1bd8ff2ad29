/*
 * Follows a level from its start to its verdict and on to the next: stars, coins and IQ on a win,
 * the panels that interrupt the way forward, the loading screen and the repair of the save at
 * start-up. Tests build a GameScene, set progress through PrefInfo, drive the controllers directly
 * and read back the save, the panels and the logged events and sounds. A verdict is accepted once
 * per level, guarded by isLevelDone, so a test that plays several levels in one scene has to clear
 * that flag in between.
 */
#include <gtest/gtest.h>

#include "../GameTestSupport.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/LoadingScreen.h"
#include "game/flow/NormalLevelMap.h"
#include "game/progress/PrefInfo.h"

using namespace quill;

namespace {

// Sixty missions of one round each make the mission number and the shown round number equal. The
// level counts are set separately, so the normal mode can have more levels than there are rounds.
test::GameScene::Options Counts(int normal = 300, int mode1 = 70) {
  test::GameScene::Options o;
  o.missionRounds = std::vector<int>(60, 1);
  o.levelCounts = {normal, mode1, 70, 60, 60, 40};
  return o;
}

void Win(test::GameScene& game, int level, int mode) {
  game.gameController->currentLevel = level;
  game.gameController->currentMode = mode;
  // FinishLevel does nothing on a level that is already decided, so the flag is cleared to let one
  // scene take several wins.
  game.gameController->isLevelDone = false;
  game.gameController->FinishLevel();
}

TEST(FinishLevel, FirstWinUnlocksPaysThirtyAndRaisesIQ) {
  test::GameScene game(Counts());
  PrefInfo::SetTotalUnlockedLevel(12, 0);
  // Level 13 holds three stars but is still locked. Winning level 12 must open it without touching
  // the stars, which gives "31": stars first, then the unlocked digit.
  PrefInfo::SetLevelStats(13, 0, 3, false);
  const float iq = PrefInfo::GetIQ();
  Win(game, 12, 0);
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(0), 13);
  EXPECT_EQ(game.gameController->currentEarnedCoin, 30);
  // The gain varies between 0.35 and 0.45, so a range is checked, with a little slack for float
  // rounding.
  EXPECT_GE(PrefInfo::GetIQ() - iq, 0.35f - 1e-4f);
  EXPECT_LE(PrefInfo::GetIQ() - iq, 0.45f + 1e-4f);
  EXPECT_EQ(PrefInfo::GetLevelStats(12, 0), "31");
  EXPECT_EQ(PrefInfo::GetLevelStats(13, 0), "31") << "stars kept, unlocked digit set";
  EXPECT_EQ(game.ui->lastResult, GameUI::Result::Win);
  EXPECT_EQ(game.ui->resultCoin, 30);
  EXPECT_TRUE(game.HasEvent("FINISHLEVEL_012"));
  EXPECT_EQ(game.sound->effects.back().clip, "audio/win.wav");
  EXPECT_EQ(game.coins->GetCoin(), 0) << "the win screen pays, not the verdict";

  const float afterFirst = PrefInfo::GetIQ();
  // The same level again is a repeat: it pays 2 coins instead of 30 and leaves the unlock count,
  // the IQ and the stars as they were.
  Win(game, 12, 0);
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(0), 13);
  EXPECT_EQ(game.gameController->currentEarnedCoin, 2);
  EXPECT_FLOAT_EQ(PrefInfo::GetIQ(), afterFirst);
  EXPECT_EQ(PrefInfo::GetLevelStats(12, 0), "31");
}

TEST(FinishLevel, IQGainShrinksWithTheMission) {
  struct Case {
    int level;
    float min, max;
  };
  // The levels sit on both sides of the steps: 99 still earns the full range and 100 the middle
  // one, 199 the middle one and 200 the smallest.
  for (Case c : {Case{1, 0.35f, 0.45f}, Case{99, 0.35f, 0.45f}, Case{100, 0.15f, 0.25f}, Case{199, 0.15f, 0.25f},
                 Case{200, 0.05f, 0.10f}, Case{275, 0.05f, 0.10f}}) {
    test::GameScene game(Counts());
    const float iq = PrefInfo::GetIQ();
    Win(game, c.level, 0);
    EXPECT_GE(PrefInfo::GetIQ() - iq, c.min - 1e-4f) << c.level;
    EXPECT_LE(PrefInfo::GetIQ() - iq, c.max + 1e-4f) << c.level;
  }
}

TEST(FinishLevel, ChallengeWinsRaiseNoIQAndOnlyTheIQModeReopensOnRepeat) {
  test::GameScene game(Counts());
  const float iq = PrefInfo::GetIQ();
  struct Case {
    int mode, level, unlocked;
    bool isRepeat;
    int expectedUnlocked;
  };
  // A first win adds one to the unlocked count, even on an old level: in mode 5, winning level 2
  // with 9 open gives 10. A repeat adds one in mode 5 if it is the newest open level, so 8 of 8
  // gives 9 while 8 of 10 stays at 10. In mode 2 the same repeat of 8 of 8 opens nothing.
  const Case cases[] = {
      {5, 8, 8, true, 9}, {5, 8, 10, true, 10}, {2, 8, 8, true, 8}, {3, 4, 4, false, 5}, {5, 2, 9, false, 10},
  };
  for (const Case& c : cases) {
    PrefInfo::SetTotalUnlockedLevel(c.unlocked, c.mode);
    // The stored stars are what makes a win a repeat: three mean the level was won before, none
    // mean it is new.
    PrefInfo::SetLevelStats(c.level, c.mode, c.isRepeat ? 3 : 0, true);
    Win(game, c.level, c.mode);
    EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(c.mode), c.expectedUnlocked) << c.mode << "/" << c.level;
    EXPECT_EQ(game.gameController->currentEarnedCoin, c.isRepeat ? 2 : 30);
    EXPECT_EQ(PrefInfo::GetLevelStats(c.level, c.mode), "31");
  }
  EXPECT_FLOAT_EQ(PrefInfo::GetIQ(), iq);
}

TEST(FinishLevel, TheFirstVerdictWins) {
  test::GameScene game(Counts());
  Win(game, 4, 0);
  game.gameController->GameOver();
  EXPECT_EQ(game.ui->lastResult, GameUI::Result::Win);
  EXPECT_EQ(game.ui->resultCount, 1);
  // A second win of the same level is ignored as well, so no further result is shown. The count
  // stands at 2 and not at 5, because a win of level 4 adds one to it and does not jump to the
  // level after it.
  game.gameController->FinishLevel();
  EXPECT_EQ(game.ui->resultCount, 1);
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(0), 2) << "counted once";

  game.gameController->currentLevel = 9;
  // Opens a new level for a verdict, now with the loss first; the win after it must change neither
  // the result nor the saved stats.
  game.gameController->isLevelDone = false;
  game.gameController->GameOver();
  EXPECT_EQ(game.ui->lastResult, GameUI::Result::Fail);
  EXPECT_EQ(game.sound->effects.back().clip, "audio/lose.wav");
  game.gameController->FinishLevel();
  EXPECT_EQ(game.ui->lastResult, GameUI::Result::Fail);
  EXPECT_EQ(PrefInfo::GetLevelStats(9, 0), "00");
}

// The normal map on screen is on the round with this shown number.
void OnRound(test::GameScene& game, int shown) {
  // Builds just enough of a map for the announcement to read: a normal map whose current round
  // holds the flat index, one less than the shown number.
  auto* mission = qm::GameObject::Create("Mission", game.levelManager->gameObject);
  auto* normal = mission->AddComponent<NormalLevelMap>();
  auto* round = qm::GameObject::Create("Round", mission)->AddComponent<LevelMap>();
  round->level = shown - 1;
  normal->currentMap = round;
  game.levelManager->selectedLevelMap = normal;
}

TEST(FinishLevel, NewChallengeLevelsAreAnnouncedAtTheFirstThresholdOfEachPair) {
  struct Case {
    int shown;
    bool isAnnounced;
  };
  for (Case c : {Case{15, false}, Case{16, true}, Case{18, true}, Case{21, true}, Case{22, false}, Case{51, false},
                 Case{52, true}}) {
    SCOPED_TRACE(c.shown);
    test::GameScene game(Counts());
    // The panel's texts are created and wired by hand so that the test can read what it writes
    // into them.
    auto* lv = qm::GameObject::Create("Lv", game.newChallenge->gameObject)->AddComponent<qm::Text>();
    auto* msg = qm::GameObject::Create("Msg", game.newChallenge->gameObject)->AddComponent<qm::Text>();
    game.newChallenge->lvText = lv;
    game.newChallenge->messageText = msg;
    OnRound(game, c.shown);
    // Level 5 is won in each case, so the round on the map, and not the level number, decides
    // whether the announcement appears.
    Win(game, 5, 0);
    EXPECT_EQ(game.newChallenge->IsShowing(), c.isAnnounced);
    // The announcement takes the place of the win screen, which is why no result has been recorded
    // while it shows.
    EXPECT_EQ(game.ui->lastResult, c.isAnnounced ? GameUI::Result::None : GameUI::Result::Win);
    if (!c.isAnnounced) continue;
    auto& loc = qm::Localization::Default();
    EXPECT_EQ(game.newChallenge->currentMode, 1);
    // The text names the round after the current one: on shown round 16 it says 17, the first
    // round at which the five new levels are open.
    EXPECT_EQ(lv->text, loc.Get("/Common/LevelText") + " " + std::to_string(c.shown + 1));
    EXPECT_EQ(msg->text, loc.Get("/NewMode/NewModeUnlockedText")) << "no mode-1 level is open on mission 1";
    EXPECT_EQ(game.effects->fireWorks2, 1);

    // Going on with the normal mode pays the coins the win screen would have.
    game.newChallenge->ContinueNormalMode();
    EXPECT_FALSE(game.newChallenge->IsShowing());
    EXPECT_EQ(game.coins->GetCoin(), 30);
    EXPECT_EQ(game.gameController->currentLevel, 6);
    EXPECT_TRUE(game.HasEvent("NEWCHALLENGEPANEL_Pipe_CONTINUENORMALMODE"));
  }
}

TEST(FinishLevel, TheLastOpenChallengeLevelPointsBackToTheNormalMode) {
  test::GameScene game(Counts());
  PrefInfo::SetTotalUnlockedLevel(20, 0);  // on flat index 19: mode 1 has 5 levels open
  // Level 4 still has an open level after it and ends on the usual win screen. Level 5 is the last
  // of the five, so its win brings up the panel that leads back to the normal mode.
  Win(game, 4, 1);
  EXPECT_EQ(game.ui->lastResult, GameUI::Result::Win);
  Win(game, 5, 1);
  EXPECT_TRUE(game.finishChallenge->IsShowing());
  EXPECT_EQ(game.ui->lastResult, GameUI::Result::Win) << "no second result screen";
  // Goes to the newest unlocked normal level, which the save puts at 20.
  game.finishChallenge->PlayNormalLevel();
  EXPECT_EQ(game.gameController->currentMode, 0);
  EXPECT_EQ(game.gameController->currentLevel, 20);
}

// The win screen's switch to the normal mode is reported under the mode the player goes to.
TEST(FinishLevel, TheSwitchToTheNormalModeIsReportedUnderTheNormalMode) {
  test::GameScene game(Counts());
  PrefInfo::SetTotalUnlockedLevel(20, 0);
  Win(game, 3, 1);
  // The event name carries the mode, Block for 0 and Pipe for 1, so the switch has to be made
  // before the event is reported.
  game.result->PlayNormalMode();
  EXPECT_EQ(game.gameController->currentMode, 0);
  EXPECT_TRUE(game.HasEvent("ENDGAMEWIN_Block_PLAYNORMALMODE"));
  EXPECT_FALSE(game.HasEvent("ENDGAMEWIN_Pipe_PLAYNORMALMODE"));
}

TEST(NextLevel, MissionThreeAsksForARatingUntilThePlayerRates) {
  test::GameScene game(Counts());
  game.gameController->currentLevel = 3;
  game.gameController->currentMode = 0;
  game.gameController->NextLevel();
  EXPECT_TRUE(game.rate->IsShowing());
  // Half a second passes with the panel open to show that the level waits for it to close and not
  // for a timer.
  game.engine.RunSeconds(0.5f);
  EXPECT_EQ(game.gameController->currentLevel, 3) << "waits for the panel";
  EXPECT_EQ(PrefInfo::GetRound(4, 0), 0);
  game.rate->Close();
  // The wait for the panel ends in a frame and not inside Close, so the level changes after this
  // step.
  game.engine.Frame(1.0f / 60);
  EXPECT_EQ(game.gameController->currentLevel, 4);

  // Not rated: asked again next time. Rated: thanked, then on.
  game.gameController->currentLevel = 3;
  game.gameController->NextLevel();
  EXPECT_TRUE(game.rate->IsShowing());
  // The rating is stored before the panel closes, because what follows depends on it: a rated
  // player gets a thank-you message first, and the next level waits for that to close too.
  PrefInfo::SetRate(1);
  game.rate->Close();
  game.engine.Frame(1.0f / 60);
  EXPECT_TRUE(game.message->IsShowing());
  EXPECT_EQ(game.message->shownMessage, qm::Localization::Default().Get("/Rate/ThankForReviewText"));
  EXPECT_EQ(game.gameController->currentLevel, 3);
  game.message->Close();
  game.engine.Frame(1.0f / 60);
  EXPECT_EQ(game.gameController->currentLevel, 4);

  game.gameController->currentLevel = 3;
  // With the rating saved the panel is skipped, and the level changes within the call, with no
  // frame in between.
  game.gameController->NextLevel();
  EXPECT_FALSE(game.rate->IsShowing());
  EXPECT_EQ(game.gameController->currentLevel, 4);
}

TEST(NextLevel, PastTheLastLevelOfTheModeGoesHome) {
  test::GameScene game(Counts(300, 10));
  game.gameController->currentLevel = 10;
  game.gameController->currentMode = 1;
  game.gameController->currentEarnedCoin = 30;
  // Taken before the call so that set-ups from the scene's own start do not count.
  const int homeSetUps = game.home->setUpCount;
  // Level 10 is the last of 10, so there is nothing to go on to: the player gets the message and
  // the home screen, and the earned coins are reset to 0. From level 9 the same call simply moves
  // on to 10.
  game.gameController->NextLevel();
  EXPECT_TRUE(game.endless->IsShowing());
  EXPECT_EQ(game.home->setUpCount, homeSetUps + 1);
  EXPECT_EQ(game.gameController->currentEarnedCoin, 0);
  game.gameController->currentLevel = 9;
  game.gameController->NextLevel();
  EXPECT_EQ(game.gameController->currentLevel, 10);
  EXPECT_EQ(PrefInfo::GetRound(10, 1), 0);
}

TEST(PlayChallenge, RefusesMissingLevelsAndPlaysWithoutLivesNever) {
  test::GameScene game(Counts(300, 10));
  // Level 11 does not exist in a mode of 10, so the request ends in a message with the home screen
  // still up.
  game.controller->PlayChallenge(11, 1);
  EXPECT_TRUE(game.endless->IsShowing());
  EXPECT_EQ(game.endless->lastMessage, qm::Localization::Default().Get("/Message/ComingSoonText"));
  EXPECT_TRUE(game.home->gameObject->activeSelf());
  EXPECT_FALSE(game.home->isStarted);

  PrefInfo::SetHeart(0);
  PrefInfo::SetLastDieTime(test::Morning());
  game.engine.SendApplicationPause(true);
  // Level 3 does exist, so this time it is the empty heart count that stops the start and opens
  // the heart panel.
  game.controller->PlayChallenge(3, 1);
  EXPECT_TRUE(game.heartPanel->IsShowing());
  EXPECT_FALSE(game.home->isStarted);
}

// The loading screen covers the whole change: up over the backdrop in a quarter second, full
// while the level is set up behind it, gone half a second after the 0.4 s that follow.
TEST(PlayChallenge, StartsTheLevelBehindTheLoadingScreen) {
  test::GameScene game(Counts());
  auto* cover = qm::GameObject::Create("Cover", game.root);
  auto* group = cover->AddComponent<qm::CanvasGroup>();
  auto* screen = cover->AddComponent<LoadingScreen>();
  // The screen is put together by hand with its group and bar, then switched off, so that finding
  // it active after PlayChallenge proves the call raised it.
  screen->group = group;
  auto* fill = qm::GameObject::Create("Fill", cover)->AddComponent<qm::Image>();
  screen->bar = fill;
  cover->SetActive(false);
  game.controller->loading = cover;
  game.controller->PlayChallenge(2, 0);
  EXPECT_TRUE(game.home->isStarted);
  EXPECT_FALSE(game.home->gameObject->activeSelf());
  EXPECT_EQ(game.sound->effects.back().clip, "openGame");
  EXPECT_TRUE(cover->activeSelf()) << "the screen comes up with the press";
  game.engine.RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  // Brings the time since the press to 1.7 s. The bar is then about halfway and the level has not
  // been set up, so neither may depend on the 1.6 s alone.
  game.engine.RunSeconds(1.4f);
  EXPECT_NE(game.gameController->currentLevel, 2) << "the level waits 1.6 s and the bar's last stretch";
  EXPECT_GT(fill->fillAmount, 0.4f);
  EXPECT_LT(fill->fillAmount, 0.7f);
  ASSERT_TRUE(game.engine.RunUntil([&] { return game.gameController->currentLevel == 2; }, 120));
  EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "the level is set up behind the loading screen";
  EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
  // Still within the 0.4 s for which the screen stays full after the set-up. The next 0.65 s bring
  // the total to 1.0 s, past the 0.4 + 0.5 = 0.9 s at which the fade is over and the screen
  // switched off.
  game.engine.RunSeconds(0.35f);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  game.engine.RunSeconds(0.65f);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(cover->activeSelf());
  EXPECT_EQ(game.master->countGame, 1);
  EXPECT_EQ(game.sound->music, "theme");
}

TEST(SetUp, ALevelThatCannotBeLoadedLeavesThePlayerOnTheHomeScreen) {
  test::GameScene::Options o;
  o.levelCounts = {9, 0, 0, 0, 0, 0};  // the catalogue names missions that have no file
  test::GameScene game(o);
  // Lets the start-up finish so that the home screen is up before the level is asked for.
  game.engine.RunSeconds(1.6f);
  ASSERT_TRUE(game.home->gameObject->activeSelf());
  // Level 9 is within the count, so it is not refused as missing; it fails later, when its map is
  // loaded. By then the start is under way and has to leave nothing behind: no HUD, no level
  // music, no counted game and no selected map.
  game.controller->PlayChallenge(9, 0);
  ASSERT_TRUE(game.engine.RunUntil([&] { return game.message->IsShowing(); }, 240)) << "the player is told";
  game.engine.RunSeconds(1.0f);
  EXPECT_TRUE(game.home->gameObject->activeSelf());
  EXPECT_FALSE(game.ui->gameObject->activeSelf()) << "no HUD";
  EXPECT_NE(game.sound->music, "theme");
  EXPECT_EQ(game.master->countGame, 0);
  EXPECT_EQ(game.gameController->playCount, 0);
  EXPECT_EQ(game.levelManager->selectedLevelMap.get(), nullptr);
}

TEST(StartUp, RepairsTheSaveAndBringsUpTheHomeScreen) {
  test::GameScene::Options o = Counts();
  // Written before the scene wakes, since the repair is part of start-up. The save then knows
  // level 40 as won with three stars but lacks the matching progress.
  o.beforeWake = [] { PrefInfo::SetLevelStats(40, 0, 3, true); };
  test::GameScene game(o);
  // The unlock count is rebuilt from the won level, 40 + 1, and level 1 is given its stars
  // although nothing was stored for it.
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(0), 41);
  EXPECT_EQ(PrefInfo::GetLevelStats(1, 0), "31");
  EXPECT_EQ(qm::KeyValueStore::Default().GetInt("IQTest", 0), 1);
  // The IQ is rebuilt too: a base of 80 plus at least the smallest early gain, 0.35, for 41
  // levels, so no less than 94.35 apart from rounding.
  EXPECT_GT(PrefInfo::GetIQ(), 80.0f + 41 * 0.35f - 1e-3f);
  // The home screen is not set up during the wake itself; it follows within the next 1.6 s.
  EXPECT_EQ(game.home->setUpCount, 0);
  game.engine.RunSeconds(1.6f);
  EXPECT_EQ(game.home->setUpCount, 1);
  EXPECT_TRUE(game.home->gameObject->activeSelf());

  auto& loc = qm::Localization::Default();
  ASSERT_TRUE(loc.SetLanguage("fr"));
  // The mode names are static, yet they must follow a change of language made after they were
  // first filled.
  EXPECT_EQ(Controller::MODE_NAMES[0], loc.Get("Common/Mode0"));
  EXPECT_NE(Controller::MODE_NAMES[0], "NORMAL MODE");
  // Localization::Default is shared by the whole process, so going back to English also keeps
  // later tests from running in French.
  loc.SetLanguage("en");
  EXPECT_EQ(Controller::MODE_NAMES[1], "TREASURE MODE");
}

}  // namespace
