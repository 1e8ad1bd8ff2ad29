/*
 * Drives the house ad network through loading, showing and closing, and checks which events come
 * out and on which thread. The network raises events on its own thread; the fixture's listener
 * posts them to the main-thread queue, and engine frames drain that queue into a list of strings.
 * Tests therefore run frames to see events, while state such as IsReady and View is asked of the
 * network directly. Latencies are cut to fractions of a second to keep the waits short.
 */
#include "engine/platform/services/HouseAdNetwork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/services/MainThreadQueue.h"
#include "engine/platform/services/RecordingAdNetwork.h"
#include "tests/engine/services/Wait.h"

namespace qm {
namespace {

// The way the game takes ad events: the listener (network thread) only posts to the
// main-thread queue; the events land in `seen` when a frame drains the queue.
HouseAdSettings With(void (*change)(HouseAdSettings&)) {
  // Starts from the default settings, so each test names only the values it depends on. The
  // parameter is a plain function pointer, so the lambdas passed in cannot capture anything.
  HouseAdSettings s;
  change(s);
  return s;
}

class HouseAds : public ::testing::Test {
 protected:
  void Start(HouseAdSettings settings) {
    ads = std::make_unique<HouseAdNetwork>(settings);
    auto& queue = engine.GetSystem<MainThreadQueue>();
    ads->SetListener([this, &queue](const AdEvent& e) {
      if (std::this_thread::get_id() == mainThread) isRaisedOnMainThread = true;
      // The event is captured by value because the handler runs in a later frame, when the
      // reference the listener was given may be gone.
      queue.Post([this, e] {
        if (std::this_thread::get_id() != mainThread) isHandledOffMainThread = true;
        seen.push_back(std::string(ToString(e.format)) + " " + ToString(e.type));
      });
      // Counted after the post, so a test that sees raised reach 1 knows the event is already in
      // the queue and the next frame will deliver it.
      ++raised;
    });
  }
  // Runs frames until the main thread has seen `count` events.
  bool FramesUntilSeen(size_t count, double seconds = 5.0) {
    // Each poll runs one frame on the calling thread, so seen is filled and read on the same
    // thread and needs no lock.
    return test::WaitFor([&] {
      engine.Frame(1.0f / 60.0f);
      return seen.size() >= count;
    }, seconds);
  }
  void TearDown() override {
    // The network goes first, while the members its listener writes to are still alive. Left to
    // the destructor, seen, raised and the flags would be destroyed before ads, because they are
    // declared after it.
    ads.reset();
    EXPECT_FALSE(isRaisedOnMainThread);
    EXPECT_FALSE(isHandledOffMainThread);
  }

  Engine engine;
  std::thread::id mainThread = std::this_thread::get_id();
  std::unique_ptr<HouseAdNetwork> ads;
  std::vector<std::string> seen;  // main thread only
  std::atomic<int> raised{0};
  // Set from callbacks and checked in TearDown, so every test in this fixture also verifies the
  // threading rule.
  std::atomic<bool> isRaisedOnMainThread{false};
  std::atomic<bool> isHandledOffMainThread{false};
};

TEST_F(HouseAds, AnEventFromTheNetworkThreadReachesTheGameInTheNextFrame) {
  Start(With([](HouseAdSettings& s) { s.loadLatencySeconds = 0.01; }));
  ads->Load(AdFormat::Rewarded);
  // Waits without running frames, so the event can be raised but not yet handled.
  ASSERT_TRUE(test::WaitFor([&] { return raised.load() == 1; }));
  EXPECT_TRUE(seen.empty());  // raised, but no frame has run since
  EXPECT_TRUE(ads->IsReady(AdFormat::Rewarded));
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(seen, (std::vector<std::string>{"Rewarded Loaded"}));
}

TEST_F(HouseAds, InitialisationCompletesOnTheNetworkThread) {
  Start(With([](HouseAdSettings& s) { s.initLatencySeconds = 0.01; }));
  std::atomic<bool> isDone{false};
  std::atomic<bool> isOnMain{false};
  ads->Initialize([&] {
    // Stored before isDone, so the value is settled once the wait below sees the flag. Unlike the
    // ad events, this callback does not pass through the queue.
    isOnMain = std::this_thread::get_id() == mainThread;
    isDone = true;
  });
  ASSERT_TRUE(test::WaitFor([&] { return isDone.load(); }));
  EXPECT_FALSE(isOnMain);
}

TEST_F(HouseAds, ARewardedVideoRewardsWhenItsCountdownEnds) {
  Start(With([](HouseAdSettings& s) { s.loadLatencySeconds = 0.01; s.rewardedSeconds = 0.3; }));
  ads->Load(AdFormat::Rewarded);
  ASSERT_TRUE(FramesUntilSeen(1));
  ASSERT_TRUE(ads->Show(AdFormat::Rewarded));
  // One copy of the view is checked, so these expectations all describe the same moment of the
  // running countdown.
  FullScreenAdView view = ads->View();
  EXPECT_TRUE(view.isShowing);
  EXPECT_EQ(view.format, AdFormat::Rewarded);
  EXPECT_GT(view.secondsLeft, 0.0);
  EXPECT_LE(view.secondsLeft, 0.3);
  EXPECT_FALSE(view.isRewardEarned);
  EXPECT_FALSE(ads->IsReady(AdFormat::Rewarded));  // used up by showing
  // The third event is the reward, raised when the 0.3 seconds are over. The advert stays on
  // screen after that until Close, which adds the fourth.
  ASSERT_TRUE(FramesUntilSeen(3));
  EXPECT_TRUE(ads->View().isRewardEarned);
  EXPECT_EQ(ads->View().secondsLeft, 0.0);
  EXPECT_TRUE(ads->Close());
  ASSERT_TRUE(FramesUntilSeen(4));
  EXPECT_EQ(seen, (std::vector<std::string>{"Rewarded Loaded", "Rewarded Opened", "Rewarded Rewarded", "Rewarded Closed"}));
  EXPECT_FALSE(ads->View().isShowing);
}

TEST_F(HouseAds, ClosingTheVideoEarlyGivesNoReward) {
  Start(With([](HouseAdSettings& s) { s.loadLatencySeconds = 0.01; s.rewardedSeconds = 0.2; }));
  ads->Load(AdFormat::Rewarded);
  ASSERT_TRUE(FramesUntilSeen(1));
  ASSERT_TRUE(ads->Show(AdFormat::Rewarded));
  EXPECT_TRUE(ads->View().canClose);
  EXPECT_TRUE(ads->Close());
  ASSERT_TRUE(FramesUntilSeen(3));
  usleep(400000);  // well past the countdown
  // One more frame drains the queue, so a reward raised late would show up as an extra entry in
  // seen.
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(seen, (std::vector<std::string>{"Rewarded Loaded", "Rewarded Opened", "Rewarded Closed"}));
}

TEST_F(HouseAds, AnInterstitialOffersItsCloseButtonAfterTheDelay) {
  Start(With([](HouseAdSettings& s) { s.loadLatencySeconds = 0.01; s.interstitialCloseDelaySeconds = 0.2; }));
  ads->Load(AdFormat::Interstitial);
  ASSERT_TRUE(FramesUntilSeen(1));
  ASSERT_TRUE(ads->Show(AdFormat::Interstitial));
  EXPECT_FALSE(ads->View().canClose);
  const double waitLeft = ads->View().closeSecondsLeft;
  EXPECT_GT(waitLeft, 0.0) << "the presenter counts the wait down";
  EXPECT_LE(waitLeft, 0.2);
  // A refused Close returns false and leaves the advert showing; the list at the end confirms that
  // it raised no event either.
  EXPECT_FALSE(ads->Close());
  EXPECT_TRUE(ads->View().isShowing);
  // No frames are needed here, because canClose comes straight from the network and not through
  // the queue.
  ASSERT_TRUE(test::WaitFor([&] { return ads->View().canClose; }));
  EXPECT_EQ(ads->View().closeSecondsLeft, 0.0);
  EXPECT_TRUE(ads->Close());
  ASSERT_TRUE(FramesUntilSeen(3));
  EXPECT_EQ(seen, (std::vector<std::string>{"Interstitial Loaded", "Interstitial Opened", "Interstitial Closed"}));
}

TEST_F(HouseAds, NoFillFailsTheLoadAndShowingNothingFailsToShow) {
  Start(With([](HouseAdSettings& s) { s.fillRate = 0.0; s.loadLatencySeconds = 0.01; }));
  ads->Load(AdFormat::Interstitial);
  ASSERT_TRUE(FramesUntilSeen(1));
  EXPECT_FALSE(ads->IsReady(AdFormat::Interstitial));
  // Show reports the failure twice: at once through its return value, and as a FailedToShow event
  // in a later frame.
  EXPECT_FALSE(ads->Show(AdFormat::Interstitial));
  ASSERT_TRUE(FramesUntilSeen(2));
  EXPECT_EQ(seen, (std::vector<std::string>{"Interstitial FailedToLoad", "Interstitial FailedToShow"}));
  ads->Load(AdFormat::Interstitial);  // a failed load can be retried
  ASSERT_TRUE(FramesUntilSeen(3));
  EXPECT_EQ(seen.back(), "Interstitial FailedToLoad");
}

TEST_F(HouseAds, OneFullScreenAdvertAtATime) {
  // Five seconds keep the rewarded video on screen for as long as the second Show needs to be
  // refused.
  Start(With([](HouseAdSettings& s) { s.loadLatencySeconds = 0.01; s.rewardedSeconds = 5.0; }));
  ads->Load(AdFormat::Rewarded);
  ads->Load(AdFormat::Interstitial);
  ads->Load(AdFormat::Interstitial);  // already loading: no second load
  ASSERT_TRUE(FramesUntilSeen(2));
  ASSERT_TRUE(ads->Show(AdFormat::Rewarded));
  EXPECT_FALSE(ads->Show(AdFormat::Interstitial));
  EXPECT_TRUE(ads->IsReady(AdFormat::Interstitial));  // still there for later
  ASSERT_TRUE(FramesUntilSeen(4));
  // Only the entries after the two loads are compared, since the order in which the loads finish
  // is not part of this test.
  EXPECT_EQ(seen[2], "Rewarded Opened");
  EXPECT_EQ(seen[3], "Interstitial FailedToShow");
}

TEST_F(HouseAds, TheBannerShowsOnceLoaded) {
  Start(With([](HouseAdSettings& s) { s.loadLatencySeconds = 0.01; }));
  EXPECT_FALSE(ads->Show(AdFormat::Banner));
  ads->Load(AdFormat::Banner);
  ASSERT_TRUE(FramesUntilSeen(1));
  EXPECT_TRUE(ads->Show(AdFormat::Banner));
  EXPECT_TRUE(ads->IsBannerVisible());
  // Hiding takes effect at once, with no event or frame in between.
  ads->HideBanner();
  EXPECT_FALSE(ads->IsBannerVisible());
}

}  // namespace
}  // namespace qm
