/*
 * Passes advert requests to the platform network and turns its reports into calls on the
 * controller. Init hooks up the listener, Receive raises a flag in the shared inbox for a report,
 * and Update clears each flag as it acts on it. The flags hold no count, so two reports of one
 * kind between two Updates are handled once. Some requests that this network cannot meet are
 * handed to the controller set as next.
 */
#include "game/services/AdNetworkManager.h"

#include "engine/core/Log.h"
#include "engine/platform/services/Services.h"
#include "engine/reflect/Reflect.h"
#include "game/services/MasterAdsController.h"

namespace quill {
QM_FIELDS_DERIVED(AdNetworkManager, IAdsController, active)

namespace {
constexpr float kInterstitialReloadDelay = 2;

const char* FormatName(qm::AdFormat format) {
  switch (format) {
    case qm::AdFormat::Banner: return "banner";
    case qm::AdFormat::Interstitial: return "interstitial";
    case qm::AdFormat::Rewarded: return "rewarded video";
  }
  return "advert";
}
}  // namespace

// Static and given only the inbox, because it can run on the network's thread and after the
// component is gone. A banner that fails or closes raises no flag.
void AdNetworkManager::Receive(Inbox& in, const qm::AdEvent& e) {
  using T = qm::AdEventType;
  using F = qm::AdFormat;
  switch (e.type) {
    case T::Loaded:
      if (e.format == F::Banner) in.bannerLoaded = true;
      if (e.format == F::Interstitial) in.interstitialLoaded = true;
      if (e.format == F::Rewarded) in.rewardLoaded = true;
      break;
    case T::FailedToLoad:
      if (e.format == F::Interstitial) in.interstitialFailed = true;
      if (e.format == F::Rewarded) in.rewardFailed = true;
      break;
    case T::Closed:
      if (e.format == F::Interstitial) in.interstitialClosed = true;
      if (e.format == F::Rewarded) in.rewardClosed = true;
      break;
    case T::Rewarded: in.isOnReward = true; break;
    case T::Opened: in.opened = true; break;
    // Show() already answered false for these, and the caller acted on that.
    case T::FailedToShow: break;
  }
}

void AdNetworkManager::Init(MasterAdsController* ctr, std::function<void()> done) {
  controller = ctr;
  initDone = std::move(done);
  const ServiceSettings& settings = ServiceSettings::Current();
  // Load passes only the format to the network; in this class the ids serve the log and Ids().
  ids = settings.isTestAds ? settings.testAds : settings.ads;
  qm::Log::Info("ads: starting network for app " + ids.appId);
  qm::IAdNetwork& network = qm::Services::Ads();
  // The listener holds the inbox, never this component, so a late event finds live memory.
  network.SetListener([in = inbox](const qm::AdEvent& e) { Receive(*in, e); });
  isListening = true;
  // The listener is already in place at this point, so a report made during initialisation is not
  // missed.
  network.Initialize([in = inbox] { in->isInitDone = true; });
}

void AdNetworkManager::OnDestroy() {
  // Only a listener that Init has set is taken away.
  if (isListening) qm::Services::Ads().SetListener(nullptr);
}

void AdNetworkManager::Update() {
  Inbox& in = *inbox;
  MasterAdsController* ctr = controller.get();
  // exchange reads and clears in one step, so a report that arrives just afterwards stays set for
  // the next Update instead of being wiped.
  if (in.isInitDone.exchange(false) && initDone) initDone();
  if (in.opened.exchange(false)) qm::Log::Info("ads: a full-screen advert opened");
  // Without a controller the flags below stay raised in the inbox.
  if (!ctr) return;
  // The banner that loaded last becomes the current one, and the next network's banner is taken
  // down.
  if (in.bannerLoaded.exchange(false)) {
    ctr->currentLoadedBannerCtr = this;
    if (next) next->HideBanner();
  }
  if (in.interstitialLoaded.exchange(false)) ctr->currentLoadedInterstitialCtr = this;
  // A failed load both answers the controller with false and starts a load on the next network.
  if (in.interstitialFailed.exchange(false)) {
    ctr->InterstitialCallback(false);
    if (next) next->LoadInterstitial();
  }
  // The reload goes through the controller 2 s later, not straight to this network.
  if (in.interstitialClosed.exchange(false)) {
    ctr->InterstitialCallback(true);
    Invoke(&AdNetworkManager::ReloadInterstitial, kInterstitialReloadDelay);
  }
  if (in.rewardLoaded.exchange(false)) ctr->currentLoadedRewardCtr = this;
  if (in.rewardFailed.exchange(false) && next) next->LoadRewardedVideo();
  // The reward before the close: the network may report both within one frame.
  if (in.isOnReward.exchange(false)) ctr->OnRewardSuccess();
  if (in.rewardClosed.exchange(false)) ctr->OnRewardFail();
}

void AdNetworkManager::ReloadInterstitial() {
  if (MasterAdsController* ctr = controller.get()) ctr->LoadInterstitial();
}

void AdNetworkManager::Load(qm::AdFormat format) {
  qm::Log::Info(std::string("ads: loading ") + FormatName(format) + " " + ids.For(format));
  qm::Services::Ads().Load(format);
}

void AdNetworkManager::LoadBanner() { Load(qm::AdFormat::Banner); }

bool AdNetworkManager::ShowBanner() {
  qm::Services::Ads().Show(qm::AdFormat::Banner);
  return true;
}

// The request travels on, so that a banner shown by the next network goes too.
void AdNetworkManager::HideBanner() {
  qm::Services::Ads().HideBanner();
  if (next) next->HideBanner();
}

void AdNetworkManager::LoadInterstitial() {
  if (active) Load(qm::AdFormat::Interstitial);
}

bool AdNetworkManager::IsInterstitialReady() { return qm::Services::Ads().IsReady(qm::AdFormat::Interstitial); }

// True means that the advert was shown, and the controller hears of it later, once closing raises
// interstitialClosed. In the other cases, switched off included, the controller is told false
// before this returns.
bool AdNetworkManager::ShowInterstitial() {
  if (active && IsInterstitialReady() && qm::Services::Ads().Show(qm::AdFormat::Interstitial)) return true;
  if (MasterAdsController* ctr = controller.get()) ctr->InterstitialCallback(false);
  return false;
}

void AdNetworkManager::LoadRewardedVideo() { Load(qm::AdFormat::Rewarded); }

bool AdNetworkManager::ShowRewardedVideo() {
  if (!active) {
    // Adverts switched off: the reward is granted at the next frame, as a watched one would be.
    inbox->isOnReward = true;
    return true;
  }
  qm::IAdNetwork& network = qm::Services::Ads();
  // The next network is asked only when this one has nothing ready or fails to show it; with no
  // next network the answer is false.
  if (network.IsReady(qm::AdFormat::Rewarded) && network.Show(qm::AdFormat::Rewarded)) return true;
  return next ? next->ShowRewardedVideo() : false;
}

}  // namespace quill
