#pragma once
#include <functional>
#include <string>

namespace qm {

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class AdEventType { Loaded, FailedToLoad, Opened, Closed, Rewarded, FailedToShow };

struct AdEvent {
  AdFormat format;
  AdEventType type;
  std::string message;  // why it failed; "" otherwise
};

// What a full-screen advert shows right now, for the UI layer that draws it.
struct FullScreenAdView {
  bool isShowing = false;
  AdFormat format = AdFormat::Interstitial;
  double secondsLeft = 0.0;  // of the rewarded countdown; 0 for an interstitial
  bool canClose = false;     // an interstitial offers its close button after a short delay
  bool isRewardEarned = false;
  double closeSecondsLeft = 0.0;  // until an interstitial offers its close button; 0 once it does
};

// An advertising network as the ad controller drives it: load, check, show, and events.
// Events arrive on the network's own thread: a listener only sets flags or posts to the
// MainThreadQueue, and the game acts on them on the main thread.
class IAdNetwork {
 public:
  virtual ~IAdNetwork() = default;
  // `done` is called on the network's thread once the network can take requests.
  virtual void Initialize(std::function<void()> done) = 0;
  virtual void SetListener(std::function<void(const AdEvent&)> listener) = 0;
  // Starts loading unless an advert of that format is already loading or loaded.
  virtual void Load(AdFormat format) = 0;
  virtual bool IsReady(AdFormat format) const = 0;
  // Banner: shows the loaded banner. Interstitial, rewarded: opens the loaded advert, which is
  // then used up. False (and, for full-screen adverts, a FailedToShow event) when nothing is
  // loaded or another full-screen advert is open.
  virtual bool Show(AdFormat format) = 0;
  virtual void HideBanner() = 0;
  virtual bool IsBannerVisible() const = 0;

  // The presenter's side of an open full-screen advert.
  virtual FullScreenAdView View() const = 0;
  // The close button. Refused (false) while an interstitial's close is not yet offered.
  // Closing a rewarded video before its countdown ends forfeits the reward.
  virtual bool Close() = 0;
};

}  // namespace qm
