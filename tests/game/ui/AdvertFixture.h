#pragma once
// The shipped game scene with the services object the loading scene leaves behind (ad
// controller and network adapter under MasterControl), so that rewarded buttons reach a real
// ad controller. The recording ad network stands in for the outside one: the test moves its
// countdown on; the advert presenter in the scene draws and closes what it shows.
#include <algorithm>
#include <string>

#include "ScreensFixture.h"
#include "engine/platform/services/RecordingAdNetwork.h"
#include "game/services/AdNetworkManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MasterAdsController.h"
#include "game/ui/AdPresenter.h"

namespace quill::test {

inline constexpr const char* kAdvert = "Advert/Advert Panel";
inline constexpr const char* kAdvertClose = "Advert/Advert Panel/Card/Close";
inline constexpr const char* kAdvertStatus = "Advert/Advert Panel/Card/Status";

class AdvertScreens : public Screens {
 public:
  AdvertScreens() {
    services = qm::GameObject::Create("MasterControl");
    services->SetActive(false);
    services->AddComponent<MasterControl>();
    auto* ads = qm::GameObject::Create("Ads", services)->AddComponent<MasterAdsController>();
    qm::GameObject::Create("AdNetwork", ads->gameObject)->AddComponent<AdNetworkManager>();
    services->SetActive(true);
  }

  // The game is up, the network has started and holds a rewarded video.
  void StartWithVideo() {
    Start();
    network().CompleteInitialize();
    Seconds(0.1f);
    VideoLoaded();
  }
  void VideoLoaded() {
    network().SetReady(qm::AdFormat::Rewarded, true);
    network().Emit({qm::AdFormat::Rewarded, qm::AdEventType::Loaded, ""});
    Seconds(0.1f);
  }
  // The video plays on for `s` seconds while the game runs frames.
  void Watch(double s) {
    network().Elapse(s);
    Seconds(0.1f);
  }
  void TapCloseAdvert() {
    Tap(kAdvertClose);
    Seconds(0.4f);  // the close is reported, the panel's closing tween runs
  }

  qm::RecordingAdNetwork& network() { return *recording.ads; }
  int Calls(const std::string& call) const {
    return static_cast<int>(std::count(recording.ads->calls.begin(), recording.ads->calls.end(), call));
  }
  int Events(const std::string& name) const {
    auto& events = AnalyticsManager::Instance->events;
    return static_cast<int>(std::count(events.begin(), events.end(), name));
  }

  qm::GameObject* services = nullptr;
};

}  // namespace quill::test
