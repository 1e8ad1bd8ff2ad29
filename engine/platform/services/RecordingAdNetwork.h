#pragma once
#include <string>
#include <vector>

#include "engine/platform/services/IAdNetwork.h"

namespace qm {

// An ad network for tests: records every call and answers only when the test says so.
// Emit() delivers an event on the calling thread (a test may call it from a thread of its own
// to play a real network). An open full-screen advert counts down only when the test moves it
// on (Elapse); closing it reports Closed at once, as a network does.
class RecordingAdNetwork : public IAdNetwork {
 public:
  void Initialize(std::function<void()> done) override;
  void SetListener(std::function<void(const AdEvent&)> l) override { listener = std::move(l); }
  void Load(AdFormat format) override;
  bool IsReady(AdFormat format) const override { return isReady[static_cast<int>(format)]; }
  bool Show(AdFormat format) override;
  void HideBanner() override;
  bool IsBannerVisible() const override { return isBannerVisible; }
  FullScreenAdView View() const override { return view; }
  bool Close() override;

  void CompleteInitialize();
  void Emit(const AdEvent& event) const;
  void SetReady(AdFormat format, bool ready) { isReady[static_cast<int>(format)] = ready; }
  // The open advert's countdown moves on: a video that reaches its end raises Rewarded, an
  // interstitial offers its close.
  void Elapse(double seconds);

  std::vector<std::string> calls;  // "Load Rewarded", "Show Interstitial", "HideBanner", "Close"
  FullScreenAdView view;
  double rewardedSeconds = 15.0;              // a shown video's countdown
  double interstitialCloseDelaySeconds = 3.0; // a shown interstitial's wait for its close

 private:
  std::function<void()> initDone;
  std::function<void(const AdEvent&)> listener;
  bool isReady[3] = {false, false, false};
  bool isBannerVisible = false;
};

const char* ToString(AdFormat format);
const char* ToString(AdEventType type);

}  // namespace qm
