/*
 * Checks what the game reports, when it reaches the analytics service, and how remote values
 * change the game's rules. Logging an event puts it in the manager's own list at once, while the
 * service receives it later in game time, so tests run the engine before they look at what was
 * sent. Remote values are put in place before the first frames, then read back from the key-value
 * store and from the ad and life settings they feed. One test plays a short session through the
 * real game flow and compares both lists with the expected order.
 */
#include <gtest/gtest.h>

#include "../flow/TestRoundMap.h"
#include "ServicesFixture.h"
#include "engine/platform/services/RecordingAnalytics.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/NormalLevelMap.h"
#include "game/progress/HeartManager.h"

using namespace quill;

namespace {
// What has reached the service, as opposed to the manager's own events list, which holds what was
// asked for.
const std::vector<std::string>& Sent(const test::ServicesObject& s) { return s.recording.analytics->events; }
}  // namespace

// Three digits is a minimum: 7 is padded to 007, while 1234 is kept whole and not cut.
TEST(Analytics, LevelNumbersHaveThreeDigits) {
  const std::pair<int, const char*> cases[] = {{0, "000"}, {7, "007"}, {9, "009"}, {10, "010"}, {42, "042"}, {99, "099"}, {100, "100"}, {1234, "1234"}};
  for (auto [level, text] : cases) EXPECT_EQ(AnalyticsManager::GetLevel(level), text) << level;
}

TEST(Analytics, AnEventGoesOutASecondLaterAndWaitsWhileTheGameIsPaused) {
  test::ServicesObject s;
  s.analytics->LogLevel(12, 0);
  // 0.9 s and then 0.2 s more bracket the one-second delay.
  s.Seconds(0.9f);
  EXPECT_TRUE(Sent(s).empty());
  s.Seconds(0.2f);
  EXPECT_EQ(Sent(s), std::vector<std::string>{"LEVEL_0_012"});
  // The delay runs on game time, so three seconds of frames at scale 0 add nothing to it. The
  // scale is global and has to go back to 1 for the event to leave.
  qm::Time::timeScale = 0;
  s.analytics->LogEvent("PANEL_SelectLevel_Open");
  s.Seconds(3);
  EXPECT_EQ(Sent(s).size(), 1u) << "game time stands still";
  qm::Time::timeScale = 1;
  s.Seconds(1.1f);
  EXPECT_EQ(Sent(s).back(), "PANEL_SelectLevel_Open");
}

TEST(Analytics, WithoutTheServiceEventsWaitFourSecondsMoreThenGo) {
  test::SettingsScope settings;
  test::TempStore store;
  qm::Engine engine;
  auto recording = qm::Services::InstallRecording();
  recording.analytics->isAvailable = false;
  auto* analytics = qm::GameObject::Create("Analytics")->AddComponent<AnalyticsManager>();
  analytics->Init();
  analytics->LogEvent("SKIP_003");
  // The usual second plus four more makes 5 s: nothing at 4.9 s, the event at 5.1 s. It goes out
  // although the manager still isn't ready.
  engine.RunSeconds(4.9f);
  EXPECT_TRUE(recording.analytics->events.empty());
  EXPECT_FALSE(analytics->state().isReady);
  engine.RunSeconds(0.2f);
  EXPECT_EQ(recording.analytics->events, std::vector<std::string>{"SKIP_003"});
}

TEST(Analytics, TheRemoteConfigurationFeedsTheAdRulesAndTheLives) {
  // These limits are static and outlive the fixture, so they are saved here and put back after the
  // inner block, or later tests would run with 7 lives.
  const int maxHeart = HeartManager::MAX_HEART;
  const float refill = HeartManager::REFILL_TIME;
  {
    test::ServicesObject s(false);
    // The ad keys carry a trailing 2 on the remote side and are stored without it; level_show_rate
    // keeps its name. The empty play table must leave no key behind, so that the default can still
    // apply.
    s.recording.analytics->remote = {{"AdSetting_time_reward2", "20"}, {"AdSetting_time_normal2", "30,30,30,30,30"},
                                     {"AdSetting_play2", ""},          {"AdSetting_level2", "1,5,10,20,40"},
                                     {"level_show_rate", "4"},         {"Max_heart", "7"},
                                     {"Time_heart", "12"}};
    s.Frame();
    s.Frame();
    auto& store = qm::KeyValueStore::Default();
    EXPECT_EQ(store.GetInt("AdSetting_time_reward"), 20);
    EXPECT_EQ(store.GetString("AdSetting_time_normal"), "30,30,30,30,30");
    EXPECT_FALSE(store.HasKey("AdSetting_play")) << "an empty value is skipped";
    EXPECT_EQ(store.GetInt("level_show_rate"), 4);
    EXPECT_EQ(s.ads->levelRule, (std::vector<int>{1, 5, 10, 20, 40})) << "the ad controller reloaded its rules";
    EXPECT_EQ(s.ads->adSetting_time_reward, 20);
    EXPECT_EQ(HeartManager::MAX_HEART, 7);
    EXPECT_EQ(HeartManager::REFILL_TIME, 12.0f);
  }
  HeartManager::MAX_HEART = maxHeart;
  HeartManager::REFILL_TIME = refill;
}

TEST(Analytics, AValueThatIsNotAWholeNumberStopsTheReading) {
  const int maxHeart = HeartManager::MAX_HEART;
  test::ServicesObject s(false);
  // The reading stops at the first value that doesn't parse. The time table before it is kept, and
  // Max_heart is never stored although its own value is a valid number.
  s.recording.analytics->remote = {{"AdSetting_time_normal2", "30,30,30,30,30"}, {"level_show_rate", "often"}, {"Max_heart", "9"}};
  s.Frame();
  s.Frame();
  auto& store = qm::KeyValueStore::Default();
  EXPECT_EQ(store.GetString("AdSetting_time_normal"), "30,30,30,30,30") << "read before the bad value";
  EXPECT_FALSE(store.HasKey("level_show_rate"));
  EXPECT_FALSE(store.HasKey("Max_heart"));
  EXPECT_EQ(HeartManager::MAX_HEART, maxHeart);
}

TEST(Analytics, AFailedFetchChangesNothing) {
  test::ServicesObject s(false);
  s.recording.analytics->isFetchFailing = true;
  // A valid value is on offer, so only the failed fetch can keep it out of the store.
  s.recording.analytics->remote = {{"Max_heart", "9"}};
  s.Seconds(1);
  EXPECT_EQ(s.analytics->state().result, AnalyticsManager::FetchStatus::Failure);
  EXPECT_FALSE(qm::KeyValueStore::Default().HasKey("Max_heart"));
}

// A short session through the real flow: start mission 1, win its first round, lose the
// second, retry, skip it with a rewarded advert. The analytics log must hold exactly the
// events the game reports for that, in order.
TEST(Analytics, AScriptedSessionLogsExactlyItsEventsInOrder) {
  test::SettingsScope settings;
  test::GameScene::Options o;
  o.levelCounts = {2, 0, 0, 0, 0, 0};
  o.isStarted = false;
  test::GameScene game(o);
  // The ad and analytics managers are wired to the master by hand before the test runs its first
  // step.
  auto* ads = qm::GameObject::Create("Ads", game.master->gameObject)->AddComponent<MasterAdsController>();
  qm::GameObject::Create("AdNetwork", ads->gameObject)->AddComponent<AdNetworkManager>();
  game.master->adsController = ads;
  game.master->analyticsManager = game.analytics;
  ads->master = game.master;
  auto step = [&](float seconds) { game.engine.RunSeconds(seconds); };
  step(0.1f);
  game.recording.ads->CompleteInitialize();
  step(0.1f);
  // A rewarded video has to be ready before the skip below, which would otherwise have none to
  // show.
  game.recording.ads->SetReady(qm::AdFormat::Rewarded, true);
  game.recording.ads->Emit({qm::AdFormat::Rewarded, qm::AdEventType::Loaded, ""});
  step(0.1f);

  game.gameController->SetUp(1, 0, false, false);
  auto* root = dynamic_cast<NormalLevelMap*>(game.levelManager->selectedLevelMap.get());
  ASSERT_NE(root, nullptr);
  // Wins the first round, index 0; after 0.6 s the mission stands at index 1. The log counts
  // rounds from one, so that round is reported as 002.
  root->SetMissionWin();
  step(0.6f);
  ASSERT_EQ(root->currentRound, 1);
  root->Lose();
  step(1.1f);
  game.gameController->Retry();
  step(0.1f);
  game.ui->Skip();
  step(0.1f);
  // The reward wins the round that was being skipped. The close follows at once, as it would when
  // a player leaves the video.
  game.recording.ads->Emit({qm::AdFormat::Rewarded, qm::AdEventType::Rewarded, ""});
  game.recording.ads->Emit({qm::AdFormat::Rewarded, qm::AdEventType::Closed, ""});
  // Long enough for the events' one-second delay to run out, so the sent list can match the
  // asked-for list.
  step(3);

  const std::vector<std::string> expected = {
      "LEVEL_0_001",                // the mission's map is set up (flat level 0, shown as 1)
      "LEVEL_0_002",                // its second round starts
      "LOSEHEART_LEVEL_Block_002",  // a life is spent in that round
      "LEVEL_0_002",                // the retry sets the map up again at the saved round
      "LEVEL_0_003",                // the watched advert wins the round at once; the third starts
      "REWARDAD_SKIP_001",          // then the HUD reports the skip (mission 1)
  };
  // The two lists are compared apart: the first shows that the game asked for the right events,
  // the second that the delay neither lost nor reordered them.
  EXPECT_EQ(game.analytics->events, expected) << "asked for";
  EXPECT_EQ(game.recording.analytics->events, expected) << "sent";
}

TEST(Analytics, ALongSessionKeepsTheNewestEventsAskedForAndStopsGrowing) {
  test::ServicesObject s;
  constexpr int kRetries = 3000;
  size_t sizeAtHalf = 0;
  for (int i = 0; i < kRetries; ++i) {
    s.analytics->LogEvent("RETRY_" + std::to_string(i));
    // At this point 1501 events have been logged. The same size after 3000 means the limit was
    // reached by then and old events are dropped from there on.
    if (i == kRetries / 2) sizeAtHalf = s.analytics->events.size();
  }
  EXPECT_EQ(s.analytics->events.size(), sizeAtHalf);
  EXPECT_LT(s.analytics->events.size(), static_cast<size_t>(kRetries));
  EXPECT_EQ(s.analytics->events.back(), "RETRY_" + std::to_string(kRetries - 1));
  // The kept ones are the last in a row, oldest first.
  const int first = kRetries - static_cast<int>(s.analytics->events.size());
  // If 1000 events were kept, first would be 2000 and the names would have to run from RETRY_2000
  // to RETRY_2999 without a gap.
  int i = first;
  for (const std::string& e : s.analytics->events) EXPECT_EQ(e, "RETRY_" + std::to_string(i++));
}
