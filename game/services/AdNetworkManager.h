#pragma once
#include <atomic>
#include <functional>
#include <memory>

#include "engine/platform/services/IAdNetwork.h"
#include "game/services/IAdsController.h"
#include "game/services/ServiceSettings.h"

namespace quill {

// The game's adapter over the platform's ad network (the house network on desktop). The
// network reports from its own thread; those reports only raise flags in `inbox`, which this
// component reads on the main thread at its next Update and turns into calls on the
// controller, so no game state is touched off the main thread.
class AdNetworkManager : public IAdsController {
 public:
  bool active = true;  // off: no interstitials, and a rewarded request is granted at once

  void Init(MasterAdsController* ctr, std::function<void()> done) override;
  void Update() override;
  void OnDestroy() override;

  void LoadBanner() override;
  bool ShowBanner() override;
  void HideBanner() override;
  void LoadInterstitial() override;
  bool ShowInterstitial() override;
  bool IsInterstitialReady() override;
  void LoadRewardedVideo() override;
  bool ShowRewardedVideo() override;
  void SetNext(IAdsController* ctr) override { next = ctr; }

  // The ids in use: the test set when the settings ask for it.
  const AdUnitIds& Ids() const { return ids; }

 private:
  // Written by the network's thread, read and cleared on the main thread.
  struct Inbox {
    std::atomic<bool> isInitDone{false};
    std::atomic<bool> bannerLoaded{false};
    std::atomic<bool> interstitialLoaded{false}, interstitialFailed{false}, interstitialClosed{false};
    std::atomic<bool> rewardLoaded{false}, rewardFailed{false}, rewardClosed{false};
    std::atomic<bool> isOnReward{false};
    std::atomic<bool> opened{false};
  };
  static void Receive(Inbox& inbox, const qm::AdEvent& event);
  void Load(qm::AdFormat format);
  void ReloadInterstitial();

  qm::ObjectRef<MasterAdsController> controller;
  std::function<void()> initDone;
  qm::ObjectRef<IAdsController> next;
  AdUnitIds ids;
  std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
  bool isListening = false;
};

}  // namespace quill
