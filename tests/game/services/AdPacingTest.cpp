/*
 * Checks when an advert may be shown and what its end does to the pacing, the waiting panel and
 * the stored state. The pacing tests put the player at a level and a set-up count, then move the
 * fixture's clock by hand, so a long wait passes at once. Adverts load, show and close through
 * events the test emits, and frames run after an event before its effects are checked. The last
 * test swaps in a network with its own worker thread and polls it in real time instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ServicesFixture.h"
#include "engine/platform/services/HouseAdNetwork.h"
#include "engine/platform/services/RecordingAnalytics.h"
#include "game/progress/PrefInfo.h"
#include "game/ui/AdPanel.h"

using namespace quill;
using qm::AdEventType;
using qm::AdFormat;

namespace {

// The player's progress in the normal mode, as the rules read it: unlocked count − 1.
void SetLvl(int lvl) { PrefInfo::SetTotalUnlockedLevel(lvl + 1, 0); }

// One row of the pacing rules as the player meets them: at progress lvl, reaching either plays or
// seconds is enough on its own.
struct Tier {
  int lvl;
  // When false, plays and seconds are not read: the test then expects a refusal however high the
  // count and the wait are.
  bool isEverAllowed;
  int plays;    // set-ups that allow one at once
  int seconds;  // or the wait since the last interstitial ended
};

class AdPacingTiers : public ::testing::TestWithParam<Tier> {};

// A panel that counts its resumes after an advert.
class ResumingPanel : public Panel {
 public:
  // Counts instead of reopening, so a test can tell one resume from two.
  void ShowAfterAd() override { ++resumed; }
  int resumed = 0;
};

}  // namespace

TEST_P(AdPacingTiers, PlaysOrSecondsAllowAnInterstitial) {
  const Tier t = GetParam();
  test::ServicesObject s;
  SetLvl(t.lvl);
  if (!t.isEverAllowed) {
    // Both limits are passed by far, so only the player's level can be the reason for the refusal.
    s.master->countGame = 100;
    s.clock.AdvanceSeconds(100000);
    EXPECT_FALSE(s.ads->isAllowShowInter());
    EXPECT_FALSE(s.master->ShowInterstitialAd());
    return;
  }
  // No clock time has been added yet, so this half measures the set-up count alone. With 3 plays,
  // a count of 2 is refused and 3 is allowed.
  s.master->countGame = t.plays - 1;
  EXPECT_FALSE(s.ads->isAllowShowInter()) << "one set-up short";
  s.master->countGame = t.plays;
  EXPECT_TRUE(s.ads->isAllowShowInter());
  // Back to zero so that the count can't allow the advert and only the wait is measured: for 45
  // seconds, 44 is refused and 45 is allowed.
  s.master->countGame = 0;
  s.clock.AdvanceSeconds(t.seconds - 1);
  EXPECT_FALSE(s.ads->isAllowShowInter()) << "a second short";
  s.clock.AdvanceSeconds(1);
  EXPECT_TRUE(s.ads->isAllowShowInter());
}

// The rows sit on both sides of tier edges: 2 and 3, 14 and 15, 59 and 60. From 14 to 15 the plays
// drop from 3 to 2 while the wait stays at 45 s; from 59 to 60 only the wait changes, from 50 to
// 55 s.
INSTANTIATE_TEST_SUITE_P(DefaultRules, AdPacingTiers,
                         ::testing::Values(Tier{2, false, 0, 0}, Tier{3, true, 3, 45}, Tier{14, true, 3, 45},
                                           Tier{15, true, 2, 45}, Tier{59, true, 2, 50}, Tier{60, true, 2, 55},
                                           Tier{250, true, 2, 55}));

TEST(AdPacing, AnAllowedInterstitialShowsWhenLoadedAndItsEndResetsTheCountAndResumesThePanel) {
  test::ServicesObject s;
  s.NetworkReady();
  EXPECT_EQ(s.Calls("Load Interstitial"), 1) << "the primary network loads once it is up";
  EXPECT_EQ(s.Calls("Load Rewarded"), 1);
  SetLvl(3);
  s.master->countGame = 3;
  auto* panel = qm::GameObject::Create("Panel")->AddComponent<ResumingPanel>();
  // The request is accepted although no advert is loaded yet; the show follows in a frame after
  // the load arrives. The panel handed over here is the one resumed at the end.
  EXPECT_TRUE(s.master->ShowInterstitialAd(panel));
  EXPECT_TRUE(s.reminders->isAd) << "leaving now is the advert's doing";
  s.Frame();
  EXPECT_EQ(s.Calls("Show Interstitial"), 0) << "nothing loaded yet";
  s.Loaded(AdFormat::Interstitial);
  s.Frame();
  EXPECT_EQ(s.Calls("Show Interstitial"), 1);
  // Moves the clock between show and close, so the stored time checked below must be that of the
  // close and not of the request.
  s.clock.AdvanceSeconds(30);
  s.Emit(AdFormat::Interstitial, AdEventType::Closed);
  s.Frame();
  s.Frame();
  EXPECT_EQ(panel->resumed, 1);
  EXPECT_EQ(s.master->countGame, 0);
  // The reset has to reach the store as well as the field; the default of -1 tells a stored 0 from
  // a missing key.
  EXPECT_EQ(qm::KeyValueStore::Default().GetInt(MasterAdsController::CountGameKey, -1), 0);
  EXPECT_FALSE(s.reminders->isAd);
  EXPECT_EQ(qm::KeyValueStore::Default().GetString(MasterAdsController::TimeToShowAdsKey), s.clock.Get().ToIsoString());
  EXPECT_FALSE(s.ads->isAllowShowInter()) << "the wait starts again";
  // The event is logged with a delay of about a second, so it is looked for only after 1.1 s.
  s.Seconds(1.1f);
  EXPECT_EQ(s.recording.analytics->events, std::vector<std::string>{"ADS_INTERSTITIAL"});
  s.Seconds(2);
  // The three loads are the one at network start, the one made by the request and the one after
  // the close. By now 3.1 s have run since the close, past its 2 s delay.
  EXPECT_EQ(s.Calls("Load Interstitial"), 3) << "one for the request, one 2 s after the close";
}

TEST(AdPacing, AFailedLoadResetsTheCountAndRestartsTheWaitEvenUnasked) {
  test::ServicesObject s;
  s.NetworkReady();
  SetLvl(3);
  // One set-up short of the 3 this level needs, so the zero checked below can only come from the
  // failure.
  s.master->countGame = 2;
  s.clock.AdvanceSeconds(40);
  s.Emit(AdFormat::Interstitial, AdEventType::FailedToLoad);
  s.Frame();
  s.Frame();
  EXPECT_EQ(s.master->countGame, 0);
  // 40 + 44 makes 84 s since the start, well past the 45 s wait, yet still refused. One second
  // more completes 45 s counted from the failure.
  s.clock.AdvanceSeconds(44);
  EXPECT_FALSE(s.ads->isAllowShowInter()) << "measured from the failure, not from start-up";
  s.clock.AdvanceSeconds(1);
  EXPECT_TRUE(s.ads->isAllowShowInter());
  s.Seconds(1.2f);
  EXPECT_TRUE(s.recording.analytics->events.empty()) << "a failure is not an interstitial shown";
}

TEST(AdPacing, ARewardedVideoPushesTheNextInterstitialByTwiceTheRewardTime) {
  test::ServicesObject s;
  s.NetworkReady();
  SetLvl(3);
  s.Loaded(AdFormat::Rewarded);
  // No close event is emitted in this test, so the longer wait does not depend on the video being
  // closed.
  s.master->ShowRewardedAd([](bool) {});
  s.Frame();
  EXPECT_EQ(s.Calls("Show Rewarded"), 1);
  // The wait is 45 + 2 × 15 = 75 s, so 74 s is refused and one more second allows it.
  s.clock.AdvanceSeconds(74);
  EXPECT_FALSE(s.ads->isAllowShowInter()) << "45 + 2 × 15 s after the video";
  s.clock.AdvanceSeconds(1);
  EXPECT_TRUE(s.ads->isAllowShowInter());
}

TEST(AdPacing, RemoteRulesReplaceTheTablesAndABrokenTableKeepsTheDefault) {
  test::ServicesObject s;
  auto& store = qm::KeyValueStore::Default();
  store.SetString(MasterAdsController::LevelRuleKey, "1,2,3,4,5");
  store.SetString(MasterAdsController::PlayRuleKey, "9,9");  // too short for the tiers
  store.SetString(MasterAdsController::TimeRuleKey, "10,x,10,10,10");
  store.SetInt(MasterAdsController::RewardTimeKey, 7);
  s.ads->LoadRule();
  // Each table is taken whole or not at all. The time table has five entries, but its unreadable
  // second one also keeps the leading 10 out, and the default 45 stays.
  EXPECT_EQ(s.ads->levelRule, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(s.ads->playRule, (std::vector<int>{3, 2, 2, 2, 2}));
  EXPECT_EQ(s.ads->normalTimeRule, (std::vector<int>{45, 45, 50, 55, 55}));
  EXPECT_EQ(s.ads->adSetting_time_reward, 7);
  // Level 2 reaches the second entry of the new level table, and the second entry of the kept play
  // table is 2. Under the default levels this player would get no interstitial at all.
  SetLvl(2);
  s.master->countGame = 1;
  EXPECT_FALSE(s.ads->isAllowShowInter()) << "tier 1 of the new level table: 2 set-ups";
  s.master->countGame = 2;
  EXPECT_TRUE(s.ads->isAllowShowInter());
}

TEST(AdPacing, ARewardedRequestWithNoVideoFailsAfterHalfASecondAndLoadsAgain) {
  test::ServicesObject s;
  s.NetworkReady();
  const int loadsBefore = s.Calls("Load Rewarded");
  std::vector<bool> answers;
  s.master->ShowRewardedAd([&answers](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(s.Calls("Load Rewarded"), loadsBefore + 1);
  // Together the two waits bracket the half second: no answer at 0.45 s, a false at 0.55 s.
  s.Seconds(0.45f);
  EXPECT_TRUE(answers.empty());
  s.Seconds(0.1f);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(s.Calls("Load Rewarded"), loadsBefore + 2) << "a new video is asked for";
  EXPECT_EQ(s.Calls("Show Rewarded"), 0);
  s.Seconds(1);
  EXPECT_EQ(answers.size(), 1u) << "one failure per request";
}

TEST(AdPacing, TheRewardReachesTheGameOneFrameLaterAndOnlyTheNewestRequestIsAnswered) {
  test::ServicesObject s;
  s.NetworkReady();
  s.Loaded(AdFormat::Rewarded);
  int first = 0;
  std::vector<bool> second;
  s.master->ShowRewardedAd([&first](bool) { ++first; });
  // Replaces the first request before any frame has run. One video is shown, and the first
  // callback is dropped without even a false.
  s.master->ShowRewardedAd([&second](bool ok) { second.push_back(ok); });
  s.Frame();
  ASSERT_EQ(s.Calls("Show Rewarded"), 1);
  // The network reports the close before the reward has crossed to the main thread.
  s.Emit(AdFormat::Rewarded, AdEventType::Rewarded);
  // Both events are waiting before the next frame. The reward has to win over the close, or a
  // player who watched the video would be told false.
  s.Emit(AdFormat::Rewarded, AdEventType::Closed);
  EXPECT_TRUE(second.empty()) << "nothing on the network's call";
  s.Frame();
  EXPECT_EQ(second, (std::vector<bool>{true}));
  EXPECT_EQ(first, 0);
  s.Frame();
  EXPECT_EQ(second.size(), 1u) << "the slot is empty after the reward";
}

TEST(AdPacing, TheBannerIsShownOnceTheNetworkIsUpAndHiddenWithItsPlaceholder) {
  test::ServicesObject s;
  s.NetworkReady();
  EXPECT_EQ(s.Calls("Load Banner"), 1);
  s.Loaded(AdFormat::Banner);
  s.Seconds(4.1f);
  EXPECT_EQ(s.Calls("Show Banner"), 1);
  EXPECT_TRUE(s.recording.ads->IsBannerVisible());
  auto* placeholder = qm::GameObject::Create("AdPanel")->AddComponent<AdPanel>();
  s.Frame();
  s.master->HideBanner();
  EXPECT_FALSE(s.recording.ads->IsBannerVisible());
  EXPECT_FALSE(placeholder->gameObject->activeSelf());
  s.master->ShowBanner();
  // 3.9 s and then 0.2 s more bracket the four-second wait, which starts again with this
  // ShowBanner call.
  s.Seconds(3.9f);
  EXPECT_FALSE(s.recording.ads->IsBannerVisible()) << "the banner waits 4 s for a fresher one";
  s.Seconds(0.2f);
  EXPECT_TRUE(s.recording.ads->IsBannerVisible());
}

TEST(AdPacing, TheHouseNetworksOwnThreadOnlyRaisesFlags) {
  // Run under the thread sanitizer: every event comes from the network's worker.
  qm::HouseAdSettings house;
  // Short latencies let the worker's events arrive well within the polling limit below.
  house.initLatencySeconds = 0.01;
  house.loadLatencySeconds = 0.01;
  house.rewardedSeconds = 0.05;
  house.interstitialCloseDelaySeconds = 0;
  test::ServicesObject s(false);
  auto network = std::make_shared<qm::HouseAdNetwork>(house);
  // Services gets the same object the test keeps, so the test can still use the concrete type's
  // View and Close.
  qm::Services::Install(std::shared_ptr<qm::IAdNetwork>(network));
  SetLvl(3);
  // Runs frames until the condition holds, sleeping so the worker thread gets real time. It gives
  // up after 600 rounds, at least 1.2 s, and the last check of done() decides the result.
  auto until = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 600 && !done(); ++i) {
      s.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  };
  ASSERT_TRUE(until([&] { return s.ads->currentLoadedRewardCtr && s.ads->currentLoadedInterstitialCtr; }));
  std::vector<bool> answers;
  s.master->ShowRewardedAd([&answers](bool ok) { answers.push_back(ok); });
  // The video is closed only once its reward is earned, so the answer expected next is true.
  ASSERT_TRUE(until([&] { return network->View().isRewardEarned; }));
  ASSERT_TRUE(network->Close());
  ASSERT_TRUE(until([&] { return !answers.empty() && answers.front(); }));

  // Three set-ups are enough at level 3, so the extra wait left by the rewarded video does not
  // hold this interstitial back.
  s.master->countGame = 3;
  ASSERT_TRUE(until([&] { return static_cast<bool>(s.ads->currentLoadedInterstitialCtr); }));
  ASSERT_TRUE(s.master->ShowInterstitialAd());
  ASSERT_TRUE(until([&] { return network->View().isShowing; }));
  ASSERT_TRUE(network->Close());
  ASSERT_TRUE(until([&] { return s.master->countGame == 0; }));
  s.Seconds(1.2f);
  EXPECT_EQ(s.recording.analytics->events, std::vector<std::string>{"ADS_INTERSTITIAL"});
}
