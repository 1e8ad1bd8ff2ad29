#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/services/ServiceSettings.h"

namespace quill {

class AnalyticsManager;
class MasterAdsController;
class Panel;

// The app-wide services object, made by the loading scene and kept across the scene switch:
// the only road to the adverts, the owner of the ad controller and the analytics manager
// (found among its children), and the internet check. A second one destroys itself, so
// coming back to the loading scene keeps the first.
class MasterControl : public qm::Component {
 public:
  static inline MasterControl* Instance = nullptr;

  qm::ObjectRef<MasterAdsController> adsController;
  qm::ObjectRef<AnalyticsManager> analyticsManager;
  bool isInit = false;
  bool isConnected = false;
  std::vector<PingHost> hosts;  // from the service settings
  PingHost bestHost;            // the host that answered fastest (no name until one did)
  int countGame = 0;            // levels set up since the last interstitial ended
  int interstitialRequests = 0; // interstitials asked for this session, allowed or not

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;

  // Once: starts the ad controller and the analytics manager.
  void Init();

  // `rewardCallBack(true)` once per earned reward, one frame after the network reports it;
  // `(false)` when no video came within 0.5 s or the video was closed — a true may still
  // follow for the same request. A newer request replaces the older callback.
  void ShowRewardedAd(std::function<void(bool)> rewardCallBack);
  // True when an interstitial was queued under the pacing rules; `panel` then resumes once it
  // has ended.
  bool ShowInterstitialAd(Panel* panel = nullptr);
  void ShowBanner();
  void HideBanner();
  // From the ad controller: the stored callback with true (then forgotten) or with false.
  void OnRewardedAd();
  void OnFail();
  // The ad controller's verdict on the pending rewarded request, in one call.
  void DeliverReward(bool isRewarded);

  // Waits 2 s, then asks the network: reachability, a ping of the best host, then up to four
  // web requests. `callback(isOnline)` on the main thread; it never throws.
  void CheckInternet(std::function<void(bool)> callback);

 private:
  qm::Routine DoFindBestHost();
  qm::Routine DoCheckInternet(std::function<void(bool)> callback);
  void Finish(const std::function<void(bool)>& callback, bool isOnline);

  std::function<void(bool)> rewardCallBack;
};

}  // namespace quill
