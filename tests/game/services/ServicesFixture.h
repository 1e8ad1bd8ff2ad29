#pragma once
// The services object as the loading scene builds it (ad controller, ad network, analytics,
// reminders under MasterControl), over the recording platform services, a store of its own
// and a clock the test moves.
#include <string>
#include <vector>

#include "../GameTestSupport.h"
#include "engine/platform/services/RecordingAdNetwork.h"
#include "engine/platform/services/RecordingNetwork.h"
#include "engine/platform/services/RecordingNotifications.h"
#include "game/flow/MasterControl.h"
#include "game/services/AdNetworkManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/LocalNotificationManager.h"
#include "game/services/MasterAdsController.h"
#include "game/services/ServiceSettings.h"

namespace quill::test {

// Every outside address on loopback, where nothing answers unless a test serves it.
inline ServiceSettings LoopbackSettings() {
  ServiceSettings s;
  s.pingHosts = {{"127.0.0.1", 1}, {"127.0.0.2", 1}, {"127.0.0.3", 1}};
  s.webAddresses = {"http://127.0.0.1:1/a", "http://127.0.0.1:1/b", "http://127.0.0.1:1/time"};
  s.pingTimeoutSeconds = 5;
  s.webTimeoutSeconds = 10;
  s.ads = {"app", "banner", "interstitial", "rewarded"};
  s.testAds = {"test-app", "test-banner", "test-interstitial", "test-rewarded"};
  s.productName = "Quillmoor";
  s.channelId = "NotiChannelIDQuillmoor";
  s.groupId = "IDGroupQuillmoor";
  return s;
}

// Installs settings for the length of a test.
struct SettingsScope {
  explicit SettingsScope(ServiceSettings s = LoopbackSettings()) { ServiceSettings::Use(std::move(s)); }
  ~SettingsScope() { ServiceSettings::Reset(); }
};

struct ServicesObject {
  explicit ServicesObject(bool isStarted = true, ServiceSettings s = LoopbackSettings()) : settings(std::move(s)) {
    recording = qm::Services::InstallRecording();
    root = qm::GameObject::Create("MasterControl");
    root->SetActive(false);
    master = root->AddComponent<MasterControl>();
    ads = qm::GameObject::Create("Ads", root)->AddComponent<MasterAdsController>();
    network = qm::GameObject::Create("AdNetwork", ads->gameObject)->AddComponent<AdNetworkManager>();
    analytics = qm::GameObject::Create("Analytics", root)->AddComponent<AnalyticsManager>();
    reminders = qm::GameObject::Create("Reminders", root)->AddComponent<LocalNotificationManager>();
    root->SetActive(true);
    if (isStarted) Frame();
  }
  void Frame() { engine.Frame(1.0f / 60); }
  void Seconds(float s) { engine.RunSeconds(s); }
  // The network has started and has an interstitial and a rewarded video ready.
  void NetworkReady() {
    recording.ads->CompleteInitialize();
    Frame();
    Frame();
  }
  void Emit(qm::AdFormat format, qm::AdEventType type) { recording.ads->Emit({format, type, ""}); }
  void Loaded(qm::AdFormat format) {
    recording.ads->SetReady(format, true);
    Emit(format, qm::AdEventType::Loaded);
    Frame();
  }
  int Calls(const std::string& call) const {
    int n = 0;
    for (auto& c : recording.ads->calls) n += c == call;
    return n;
  }

  SettingsScope settings;
  TempStore store;
  qm::FakeClock clock{Morning()};
  qm::Engine engine;
  qm::RecordingServices recording;
  qm::GameObject* root = nullptr;
  MasterControl* master = nullptr;
  MasterAdsController* ads = nullptr;
  AdNetworkManager* network = nullptr;
  AnalyticsManager* analytics = nullptr;
  LocalNotificationManager* reminders = nullptr;
};

}  // namespace quill::test
