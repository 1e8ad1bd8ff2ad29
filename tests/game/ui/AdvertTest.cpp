/*
 * Plays rewarded videos and interstitials through the game's real screens and checks what the
 * player sees, what is granted and how often. A test brings up the game with a loaded video, asks
 * for an advert directly or by tapping a button, moves the countdown with Watch and closes the
 * panel. Game frames alone do not shorten that countdown, since it belongs to the recording
 * network. The last test installs HouseAdNetwork instead, whose countdown runs in real time on its
 * own thread. Progress, coins and the controllers are reached through global access points, so
 * each run builds its own AdvertScreens before touching them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "AdvertFixture.h"
#include "engine/core/Time.h"
#include "engine/platform/services/HouseAdNetwork.h"
#include "engine/store/KeyValueStore.h"
#include "game/progress/PrefInfo.h"

using namespace quill;
using test::kHud;
using test::kLose;
using test::kWin;
using test::kAdvert;
using test::kAdvertClose;
using test::kAdvertStatus;

namespace {

const char* kMessage = "Panels/Message Panel";
const char* kCountdown = "Advert/Advert Panel/Card/Countdown/Number";

// What a player's rewarded request got: the grants and the refusals.
struct Answers {
  // Counters rather than flags, so that a reward paid twice shows up.
  int paid = 0, refused = 0;
  std::function<void(bool)> Callback() {
    // Captures `this`, so the Answers object has to outlive the advert it was handed to. Copies of
    // the callback all count in the same object.
    return [this](bool isRewarded) { isRewarded ? ++paid : ++refused; };
  }
};

// The IQ mode ships no levels yet: a normal level is played with the HUD set up as the IQ
// mode's, which is what brings the hint button.
void PlayAsIqLevel(test::AdvertScreens& s, int level) {
  // The level is started first and the mode overwritten afterwards, because PlayFromHome enters a
  // normal level. SetUp then rebuilds the HUD for mode 5.
  s.PlayFromHome();
  GameController::Instance->currentMode = 5;
  GameController::Instance->currentLevel = level;
  GameUI::Instance->SetUp(level, 5);
  s.Seconds(0.3f);
}

}  // namespace

TEST(Advert, AVideoOpensOverTheLevelCountsDownAndPaysOnceWhenClosedAfterItsEnd) {
  test::AdvertScreens s;
  s.StartWithVideo();
  s.PlayFromHome();
  NormalLevelMap* mission = s.Mission();
  ASSERT_TRUE(mission);
  // Turns false if the level's content is destroyed, which is how a retry that got through the
  // advert would show.
  qm::ObjectRef<qm::GameObject> layout = mission->content;
  EXPECT_FALSE(s.Shows(kAdvert)) << "nothing is drawn while no advert is open";

  Answers answers;
  MasterControl::Instance->ShowRewardedAd(answers.Callback());
  s.Seconds(0.1f);
  ASSERT_TRUE(s.Shows(kAdvert));
  EXPECT_EQ(s.TextOf(kAdvertStatus), "Reward in 15 s");
  EXPECT_EQ(s.TextOf(kCountdown), "15");
  EXPECT_EQ(qm::Time::timeScale, 0) << "the level stands still under the advert";

  s.Watch(5.5);
  EXPECT_EQ(s.TextOf(kAdvertStatus), "Reward in 10 s") << "9.5 s left reads as 10";
  EXPECT_EQ(s.TextOf(kCountdown), "10");
  s.Tap("Panels/Game UI/Bottom/Retry");  // under the advert: the advert takes the press
  EXPECT_TRUE(layout) << "the HUD's retry was not reached";
  EXPECT_EQ(answers.paid, 0);

  // 5.5 s and 9.5 s make up the full 15 s, so the countdown ends exactly here.
  s.Watch(9.5);
  EXPECT_EQ(answers.paid, 1) << "the reward comes with the end of the countdown";
  EXPECT_EQ(s.TextOf(kAdvertStatus), "Reward earned!");
  EXPECT_FALSE(s.Shows("Advert/Advert Panel/Card/Countdown"));
  EXPECT_TRUE(s.Shows(kAdvert)) << "the advert stays until it is closed";

  s.TapCloseAdvert();
  EXPECT_FALSE(s.Shows(kAdvert));
  EXPECT_EQ(s.Calls("Close"), 1);
  EXPECT_EQ(answers.paid, 1) << "the close after the reward pays nothing more";
  EXPECT_EQ(qm::Time::timeScale, 1) << "the level goes on";
  // One more second of frames would bring out a second payment that arrives late.
  s.Seconds(1.0f);
  EXPECT_EQ(answers.paid, 1);
}

TEST(Advert, AVideoClosedBeforeItsEndPaysNothingAndTheNextOneStillPays) {
  test::AdvertScreens s;
  s.StartWithVideo();
  s.PlayFromHome();
  Answers first;
  MasterControl::Instance->ShowRewardedAd(first.Callback());
  s.Seconds(0.1f);
  // One second short of the 15 s the reward needs.
  s.Watch(14);
  ASSERT_TRUE(s.Shows(kAdvert));
  s.TapCloseAdvert();
  EXPECT_FALSE(s.Shows(kAdvert));
  EXPECT_EQ(first.paid, 0);
  // More than one refusal is tolerated for the same request; a payment is not.
  EXPECT_GE(first.refused, 1);
  s.Watch(5);  // past where the countdown would have ended
  EXPECT_EQ(first.paid, 0);

  // Another video is reported as loaded, so that the second request has something to show.
  s.VideoLoaded();
  Answers second;
  MasterControl::Instance->ShowRewardedAd(second.Callback());
  s.Seconds(0.1f);
  ASSERT_TRUE(s.Shows(kAdvert)) << "a closed advert leaves room for the next";
  EXPECT_EQ(s.TextOf(kAdvertStatus), "Reward in 15 s") << "a fresh countdown";
  s.Watch(15);
  s.TapCloseAdvert();
  EXPECT_EQ(second.paid, 1);
  EXPECT_EQ(first.paid, 0);
  EXPECT_FALSE(s.Shows(kAdvert));
}

TEST(Advert, AnInterstitialOffersItsCloseOnlyAfterItsCountdown) {
  test::AdvertScreens s;
  PrefInfo::SetTotalUnlockedLevel(4, 0);  // far enough in for interstitials
  s.StartWithVideo();
  s.network().SetReady(qm::AdFormat::Interstitial, true);
  s.network().Emit({qm::AdFormat::Interstitial, qm::AdEventType::Loaded, ""});
  s.Seconds(0.1f);
  // Sets the pacing count high enough for an interstitial to be due; closing the advert puts it
  // back to 0.
  MasterControl::Instance->countGame = 3;
  ASSERT_TRUE(MasterControl::Instance->ShowInterstitialAd());
  s.Seconds(0.1f);
  ASSERT_TRUE(s.Shows(kAdvert));
  EXPECT_FALSE(s.Shows(kAdvertClose));
  EXPECT_EQ(s.TextOf(kAdvertStatus), "Close in 3 s");

  s.Seconds(1.1f);  // the back key rests for a second after a panel opens
  s.Back();
  s.Seconds(0.3f);
  EXPECT_TRUE(s.Shows(kAdvert)) << "the back key cannot close it early either";
  EXPECT_EQ(s.Calls("Close"), 0);

  // The countdown still stands at 3 s although 1.4 s of game time has passed, because only Watch
  // moves it.
  s.Watch(3);
  ASSERT_TRUE(s.Shows(kAdvertClose));
  EXPECT_EQ(s.TextOf(kAdvertStatus), "Thanks for watching!");
  s.TapCloseAdvert();
  EXPECT_FALSE(s.Shows(kAdvert));
  EXPECT_EQ(MasterControl::Instance->countGame, 0) << "its end restarts the pacing count";
}

// One row per button. `reach` brings up the screen with the button, and `expectGrant` checks both
// outcomes: the reward after a full video and the unchanged state after an early close. The
// lambdas capture nothing, as plain function pointers require.
struct RewardedButton {
  const char* name;
  void (*reach)(test::AdvertScreens&);  // to the screen that offers the button
  const char* button;
  void (*expectGrant)(test::AdvertScreens&, bool isPaid);
};

TEST(Advert, EveryRewardedButtonGrantsItsRewardOnlyForAVideoWatchedToTheEnd) {
  const RewardedButton buttons[] = {
      {"lose screen skip",
       [](test::AdvertScreens& s) {
         s.PlayFromHome();
         s.Mission()->Lose();
         s.Seconds(2.3f);
       },
       "Panels/Result Panel Fail/Content/Skip",
       [](test::AdvertScreens& s, bool isPaid) {
         // A fresh game has level 1 unlocked. Exactly 2 is expected after the skip, since a reward
         // granted twice would give 3.
         EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(0), isPaid ? 2 : 1) << "the level is skipped once";
         EXPECT_EQ(GameController::Instance->currentLevel, isPaid ? 2 : 1);
         EXPECT_EQ(s.Shows(kLose), !isPaid);
         EXPECT_EQ(s.Events("REWARDAD_SKIP_001"), isPaid ? 1 : 0);
         // A skip from the lose screen is reported under two names, the one it shares with the
         // HUD's skip and one of its own.
         EXPECT_EQ(s.Events("REWARDAD_SKIP_ENDGAME_001"), isPaid ? 1 : 0);
       }},
      {"HUD skip", [](test::AdvertScreens& s) { s.PlayFromHome(); }, "Panels/Game UI/Bottom/Skip",
       [](test::AdvertScreens& s, bool isPaid) {
         EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(0), isPaid ? 2 : 1) << "the level is won at once";
         EXPECT_EQ(s.Shows(kWin), isPaid);
         EXPECT_EQ(s.Shows(kHud), !isPaid);
         EXPECT_EQ(s.Events("REWARDAD_SKIP_001"), isPaid ? 1 : 0);
       }},
      {"IQ hint", [](test::AdvertScreens& s) { PlayAsIqLevel(s, 3); }, "Panels/Game UI/Bottom/Hint",
       [](test::AdvertScreens& s, bool isPaid) {
         // Level 3 and mode 5 are the values PlayAsIqLevel has set, so the hint must be stored
         // under this pair.
         EXPECT_EQ(PrefInfo::IsHint(3, 5), isPaid);
         EXPECT_EQ(s.Shows(kMessage), isPaid) << "the hint shows once paid for";
       }},
      {"double coins",
       [](test::AdvertScreens& s) {
         s.PlayFromHome();
         s.Mission()->SetMissionWin();
         s.Seconds(2.6f);
         // The default of -1 tells a missing coin entry apart from a balance of zero.
         ASSERT_EQ(qm::KeyValueStore::Default().GetInt("Coin", -1), 30) << "a first win pays 30";
       },
       "Panels/Result Panel/Content/Ad Big/Double",
       [](test::AdvertScreens& s, bool isPaid) {
         // The win has already paid 30, and the video adds the same amount again. The label shows
         // the doubled reward, not only the extra part.
         EXPECT_EQ(qm::KeyValueStore::Default().GetInt("Coin", -1), isPaid ? 60 : 30);
         EXPECT_EQ(s.TextOf("Panels/Result Panel/Content/Reward/Coins"), isPaid ? "+60" : "+30");
         EXPECT_EQ(s.Events("REWARDAD_DOUBLECOIN"), isPaid ? 1 : 0);
       }},
  };
  for (const RewardedButton& b : buttons) {
    for (bool isPaid : {false, true}) {
      SCOPED_TRACE(std::string(b.name) + (isPaid ? ", watched to the end" : ", closed early"));
      // Built anew for every button and outcome, so that progress or coins from one run do not
      // count in the next.
      test::AdvertScreens s;
      s.StartWithVideo();
      b.reach(s);
      // A failed ASSERT inside `reach` leaves only that lambda. Without this line the test would
      // go on to tap a button on a screen that never came up.
      if (testing::Test::HasFatalFailure()) return;
      s.Tap(b.button);
      s.Seconds(0.1f);
      ASSERT_TRUE(s.Shows(kAdvert)) << "the button asks for a video";
      // 15 s is the whole video, 14 s stops one second before the reward.
      s.Watch(isPaid ? 15 : 14);
      s.TapCloseAdvert();
      // Leaves time for what follows the close, such as the change of level after a skip, before
      // the result is read.
      s.Seconds(2.0f);
      EXPECT_FALSE(s.Shows(kAdvert));
      b.expectGrant(s, isPaid);
    }
  }
}

TEST(Advert, AnIqHintPaidForOnceOpensAgainWithoutAnotherVideo) {
  test::AdvertScreens s;
  s.StartWithVideo();
  PlayAsIqLevel(s, 3);
  s.Tap("Panels/Game UI/Bottom/Hint");
  s.Seconds(0.1f);
  s.Watch(15);
  s.TapCloseAdvert();
  ASSERT_TRUE(s.Shows(kMessage));
  s.Tap("Panels/Message Panel/Window/Close");
  s.Seconds(0.5f);
  ASSERT_FALSE(s.Shows(kMessage));

  // With a video ready again, a missing advert proves that the hint did not ask for one, not
  // merely that none was available.
  s.VideoLoaded();
  s.Tap("Panels/Game UI/Bottom/Hint");
  s.Seconds(0.5f);
  EXPECT_TRUE(s.Shows(kMessage));
  EXPECT_FALSE(s.Shows(kAdvert));
  EXPECT_EQ(s.Calls("Show Rewarded"), 1) << "one video for the hint, for good";
}

// The house network itself, on its own thread and clock: the countdown is real time, so the
// game runs frames while the test waits.
TEST(Advert, ALostRoundIsSkippedOnceThroughTheHouseNetworksAdvert) {
  test::AdvertScreens s;
  qm::HouseAdSettings house;
  // Short delays and a video of one second keep the test brief, since all of them pass in real
  // time.
  house.initLatencySeconds = 0.02;
  house.loadLatencySeconds = 0.02;
  house.rewardedSeconds = 1.0;
  auto network = std::make_shared<qm::HouseAdNetwork>(house);
  qm::Services::Install(std::shared_ptr<qm::IAdNetwork>(network));
  // The limit is in seconds of wall time, unlike that of Seconds, because the network's thread
  // does not follow the game clock. The game is stepped between sleeps so that it can take in what
  // the network reports.
  auto realTime = [&](const std::function<bool()>& done, double limit) {
    const auto start = std::chrono::steady_clock::now();
    while (!done() && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < limit) {
      s.sim->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    return done();
  };
  s.Start();
  auto* ads = MasterControl::Instance->adsController.get();
  // The skip button needs a loaded video, and loading happens on the network's thread, so the test
  // waits for the controller before it plays on.
  ASSERT_TRUE(realTime([&] { return static_cast<bool>(ads->currentLoadedRewardCtr); }, 5));

  s.PlayFromHome();
  s.Mission()->Lose();
  s.Seconds(2.3f);
  ASSERT_TRUE(s.Shows(kLose));
  s.Tap("Panels/Result Panel Fail/Content/Skip");
  ASSERT_TRUE(realTime([&] { return s.Shows(kAdvert); }, 2));
  EXPECT_TRUE(s.Shows(kLose)) << "the lose screen waits under the advert";
  ASSERT_TRUE(realTime([&] { return s.TextOf(kAdvertStatus) == "Reward earned!"; }, 5));
  // Earning the reward does not end the advert: the network holds it as showing until the player
  // closes it.
  EXPECT_TRUE(network->View().isShowing);
  s.Tap(kAdvertClose);
  ASSERT_TRUE(realTime([&] { return !s.Shows(kAdvert); }, 2));
  s.Seconds(2.0f);
  EXPECT_FALSE(network->View().isShowing);
  // Starting from level 1, a second grant from the close after the reward would make this 3.
  EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(0), 2) << "skipped once";
  EXPECT_EQ(GameController::Instance->currentLevel, 2);
  EXPECT_TRUE(s.Shows(kHud));
  EXPECT_EQ(s.Events("REWARDAD_SKIP_001"), 1);
  EXPECT_EQ(qm::Time::timeScale, 1);
  qm::Services::InstallRecording();  // the house network's thread stops with the test
}
