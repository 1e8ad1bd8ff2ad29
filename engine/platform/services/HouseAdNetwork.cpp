/*
 * Simulates an advert network with delayed tasks on a worker thread and a small state per format.
 * A load takes a slot from empty through loading to ready, or back to empty when the draw fails;
 * showing a full-screen advert uses the slot up. State changes happen under the mutex, while
 * events are raised from the worker with the mutex released.
 */
#include "engine/platform/services/HouseAdNetwork.h"

#include <algorithm>

#include "engine/core/Clock.h"

namespace qm {

HouseAdNetwork::HouseAdNetwork(HouseAdSettings s) : settings(s), rng(s.seed) {}

HouseAdNetwork::~HouseAdNetwork() = default;

void HouseAdNetwork::Initialize(std::function<void()> done) {
  worker.PostAfter(settings.initLatencySeconds, std::move(done));
}

void HouseAdNetwork::SetListener(std::function<void(const AdEvent&)> l) {
  std::lock_guard lock(mutex);
  listener = std::move(l);
}

void HouseAdNetwork::Raise(AdEvent event) {
  std::function<void(const AdEvent&)> l;
  {
    std::lock_guard lock(mutex);
    // The listener is copied and called outside the lock, so it may call Load or Show itself
    // without deadlocking on the mutex.
    l = listener;
  }
  if (l) l(event);
}

void HouseAdNetwork::Load(AdFormat format) {
  {
    std::lock_guard lock(mutex);
    // A format already loading or ready ignores the call and raises no event, so loads never pile
    // up.
    if (SlotOf(format) != Slot::Empty) return;
    SlotOf(format) = Slot::Loading;
  }
  worker.PostAfter(settings.loadLatencySeconds, [this, format] {
    bool isFilled;
    {
      std::lock_guard lock(mutex);
      // The draw lies from 0 up to but not including 1, so a rate of 1.0 fills every time and 0
      // never does.
      isFilled = std::uniform_real_distribution<double>(0.0, 1.0)(rng) < settings.fillRate;
      SlotOf(format) = isFilled ? Slot::Ready : Slot::Empty;
    }
    Raise(isFilled ? AdEvent{format, AdEventType::Loaded, ""} : AdEvent{format, AdEventType::FailedToLoad, "no fill"});
  });
}

bool HouseAdNetwork::IsReady(AdFormat format) const {
  std::lock_guard lock(mutex);
  return SlotOf(format) == Slot::Ready;
}

bool HouseAdNetwork::Show(AdFormat format) {
  std::lock_guard lock(mutex);
  if (format == AdFormat::Banner) {
    // A banner keeps its ready slot, so it can be hidden and shown again without another load. It
    // also may appear alongside a full-screen advert.
    if (SlotOf(format) != Slot::Ready) return false;
    isBannerVisible = true;
    return true;
  }
  const char* refusal = isShowing ? "another advert is showing" : SlotOf(format) != Slot::Ready ? "not loaded" : nullptr;
  if (refusal) {
    // Posted rather than raised here, since Raise takes the mutex this method is holding.
    worker.Post([this, format, refusal] { Raise({format, AdEventType::FailedToShow, refusal}); });
    return false;
  }
  SlotOf(format) = Slot::Empty;
  isShowing = true;
  showingFormat = format;
  shownAt = Clock::MonotonicSeconds();
  isRewardEarned = false;
  // Ties the delayed reward to this showing. If showing 1 is closed early the token becomes 2, and
  // the next showing gets 3, so the first timer finds a mismatch and grants nothing.
  const uint64_t token = ++showToken;
  worker.Post([this, format] { Raise({format, AdEventType::Opened, ""}); });
  if (format == AdFormat::Rewarded) {
    worker.PostAfter(settings.rewardedSeconds, [this, token] {
      {
        std::lock_guard inner(mutex);
        if (!isShowing || showToken != token) return;
        isRewardEarned = true;
      }
      Raise({AdFormat::Rewarded, AdEventType::Rewarded, ""});
    });
  }
  return true;
}

void HouseAdNetwork::HideBanner() {
  std::lock_guard lock(mutex);
  isBannerVisible = false;
}

bool HouseAdNetwork::IsBannerVisible() const {
  std::lock_guard lock(mutex);
  return isBannerVisible;
}

// Takes no lock itself; callers already hold the mutex that guards shownAt.
double HouseAdNetwork::SecondsShown() const { return Clock::MonotonicSeconds() - shownAt; }

FullScreenAdView HouseAdNetwork::View() const {
  std::lock_guard lock(mutex);
  FullScreenAdView view;
  if (!isShowing) return view;
  view.isShowing = true;
  view.format = showingFormat;
  view.isRewardEarned = isRewardEarned;
  // A rewarded advert can be closed at any moment, at the cost of the reward: 4 seconds into 15,
  // 11 are left. An interstitial with a delay of 3 reports 2 seconds to go after 1 and cannot be
  // closed yet.
  if (showingFormat == AdFormat::Rewarded) {
    view.secondsLeft = isRewardEarned ? 0.0 : std::max(0.0, settings.rewardedSeconds - SecondsShown());
    view.canClose = true;
  } else {
    view.closeSecondsLeft = std::max(0.0, settings.interstitialCloseDelaySeconds - SecondsShown());
    view.canClose = view.closeSecondsLeft <= 0.0;
  }
  return view;
}

bool HouseAdNetwork::Close() {
  std::lock_guard lock(mutex);
  if (!isShowing) return false;
  // Checks the delay again, so closing is refused even if the caller didn't consult View.
  if (showingFormat == AdFormat::Interstitial && SecondsShown() < settings.interstitialCloseDelaySeconds) return false;
  isShowing = false;
  ++showToken;
  const AdFormat format = showingFormat;
  worker.Post([this, format] { Raise({format, AdEventType::Closed, ""}); });
  return true;
}

}  // namespace qm
