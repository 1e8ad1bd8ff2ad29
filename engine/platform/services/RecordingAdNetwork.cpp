#include "engine/platform/services/RecordingAdNetwork.h"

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
    ready = false;
    view = FullScreenAdView{true, format, 0.0, true, false};
  }
  return true;
}

void RecordingAdNetwork::HideBanner() {
  calls.push_back("HideBanner");
  isBannerVisible = false;
}

bool RecordingAdNetwork::Close() {
  calls.push_back("Close");
  if (!view.isShowing) return false;
  view = FullScreenAdView{};
  return true;
}

}  // namespace qm
