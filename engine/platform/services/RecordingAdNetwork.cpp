/*
 * Imitates a network with one readiness flag per format and a single view of the open full-screen
 * advert. Load only records the call; the test sets readiness, Show turns it into a visible banner
 * or an open view, Elapse moves that view's timers, and Close resets it. Events go straight to the
 * listener on the calling thread.
 */
#include "engine/platform/services/RecordingAdNetwork.h"

#include <algorithm>

namespace qm {

const char* ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "Banner";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
  }
  return "?";
}

const char* ToString(AdEventType type) {
  switch (type) {
    case AdEventType::Loaded: return "Loaded";
    case AdEventType::FailedToLoad: return "FailedToLoad";
    case AdEventType::Opened: return "Opened";
    case AdEventType::Closed: return "Closed";
    case AdEventType::Rewarded: return "Rewarded";
    case AdEventType::FailedToShow: return "FailedToShow";
  }
  return "?";
}

void RecordingAdNetwork::Initialize(std::function<void()> done) {
  calls.push_back("Initialize");
  initDone = std::move(done);
}

void RecordingAdNetwork::CompleteInitialize() {
  if (initDone) initDone();
}

void RecordingAdNetwork::Emit(const AdEvent& event) const {
  if (listener) listener(event);
}

void RecordingAdNetwork::Load(AdFormat format) { calls.push_back(std::string("Load ") + ToString(format)); }

bool RecordingAdNetwork::Show(AdFormat format) {
  calls.push_back(std::string("Show ") + ToString(format));
  bool& ready = isReady[static_cast<int>(format)];
  if (!ready) return false;
  if (format == AdFormat::Banner) {
    isBannerVisible = true;
  } else {
    // A full-screen advert is used up by showing it, while a banner stays ready and can be shown
    // again after hiding.
    ready = false;
    const bool isRewarded = format == AdFormat::Rewarded;
    const double closeWait = isRewarded ? 0.0 : interstitialCloseDelaySeconds;
    // With the default 3 second delay an interstitial opens with canClose false; Elapse(2) leaves
    // 1 second, and Elapse(1) more allows closing. A rewarded video has no such wait and can be
    // closed at once.
    view = FullScreenAdView{true, format, isRewarded ? rewardedSeconds : 0.0, closeWait <= 0.0, false, closeWait};
  }
  return true;
}

void RecordingAdNetwork::Elapse(double seconds) {
  if (!view.isShowing) return;
  if (view.format == AdFormat::Interstitial) {
    view.closeSecondsLeft = std::max(0.0, view.closeSecondsLeft - seconds);
    view.canClose = view.closeSecondsLeft <= 0.0;
    return;
  }
  // Without this check, further time after the end would raise Rewarded again.
  if (view.isRewardEarned) return;
  view.secondsLeft = std::max(0.0, view.secondsLeft - seconds);
  if (view.secondsLeft > 0.0) return;
  view.isRewardEarned = true;
  Emit({AdFormat::Rewarded, AdEventType::Rewarded, ""});
}

void RecordingAdNetwork::HideBanner() {
  calls.push_back("HideBanner");
  isBannerVisible = false;
}

bool RecordingAdNetwork::Close() {
  // Recorded before the test below, so refused attempts appear in `calls` too.
  calls.push_back("Close");
  if (!view.isShowing || !view.canClose) return false;
  const AdFormat format = view.format;
  // The view is cleared before the event goes out, so a listener that calls View() already sees
  // nothing open; the format is saved first because clearing resets it.
  view = FullScreenAdView{};
  Emit({format, AdEventType::Closed, ""});
  return true;
}

}  // namespace qm
