#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace quill {

class MasterAdsController;

// One ad network in the ad controller's chain. The controller loads through the first one; a
// network whose load fails passes it to `next`. Every call is made on the main thread, and a
// network reports back to the controller on the main thread only.
class IAdsController : public qm::Component {
 public:
  // `done` runs (on the main thread) once the network can take requests.
  virtual void Init(MasterAdsController* ctr, std::function<void()> done) = 0;
  virtual void LoadBanner() = 0;
  virtual bool ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void LoadInterstitial() = 0;
  virtual bool ShowInterstitial() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual bool ShowRewardedVideo() = 0;
  virtual void SetNext(IAdsController* ctr) = 0;
};

}  // namespace quill
