/*
 * Singleton through which game code reaches adverts, analytics and the connectivity check. Awake
 * claims Instance, finds the child controllers and starts the host search; Start then initialises
 * those controllers and runs a first check, repeated whenever the application gains focus. A check
 * is a coroutine that reports through Finish. A rewarded request parks its callback in
 * rewardCallBack until DeliverReward brings the verdict.
 */
#include "game/flow/MasterControl.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/services/Services.h"
#include "engine/reflect/Reflect.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MasterAdsController.h"

namespace quill {
QM_TYPE(MasterControl)

namespace {
// Fixed by the game's connectivity rules: how long each step may take before it counts as
// failed, and how many bytes end a web attempt early.
constexpr float kFirstWait = 2;
constexpr float kPingWait = 5;
constexpr float kWebAllowance = 5;
constexpr int64_t kEnoughBytes = 2;
}  // namespace

void MasterControl::Awake() {
  if (Instance && Instance != this) {
    qm::Object::Destroy(gameObject);
    return;
  }
  Instance = this;
  // A services object placed inside a scene (the game scene started on its own) lives and
  // dies with that scene; only the loading scene's root one is carried across.
  if (!gameObject->parent()) qm::Engine::Current()->DontDestroyOnLoad(gameObject);
  adsController = GetComponentInChildren<MasterAdsController>(true);
  analyticsManager = GetComponentInChildren<AnalyticsManager>(true);
  if (adsController) adsController->master = this;
  hosts = ServiceSettings::Current().pingHosts;
  StartCoroutine(DoFindBestHost());
}

void MasterControl::Start() {
  // Keeps a duplicate rejected by Awake from initialising anything or starting a check.
  if (Instance != this) return;
  Init();
  CheckInternet(nullptr);
}

void MasterControl::OnDestroy() {
  // A duplicate being destroyed must not clear the pointer to the surviving object.
  if (Instance == this) Instance = nullptr;
}

void MasterControl::OnApplicationFocus(bool focused) {
  if (focused && Instance == this) CheckInternet(nullptr);
}

void MasterControl::Init() {
  if (isInit) return;
  isInit = true;
  if (adsController) adsController->Init();
  if (analyticsManager) analyticsManager->Init();
}

qm::Routine MasterControl::DoFindBestHost() {
  bestHost = PingHost{"", 0};
  double bestTime = std::numeric_limits<int>::max();
  const double timeout = ServiceSettings::Current().pingTimeoutSeconds;
  // A copy, because the loop is suspended across frames and a change to hosts meanwhile would
  // invalidate the iteration.
  const std::vector<PingHost> candidates = hosts;
  // Hosts are tried one after another, so each silent one can hold the search up for 5 s. bestHost
  // is updated as soon as a faster answer arrives, so a check running meanwhile can already use
  // it.
  for (const PingHost& host : candidates) {
    auto ping = qm::Services::Network().Ping(host.host, host.port, timeout);
    const float start = qm::Time::unscaledTime;
    while (!ping->isDone() && qm::Time::unscaledTime - start < kPingWait) co_await qm::NextFrame();
    if (!ping->isDone()) ping->Cancel();
    // The strict comparison keeps the earlier host on a tie: with 80, 45 and 45 ms the second one
    // wins.
    if (ping->isSuccess() && ping->milliseconds() < bestTime) {
      bestTime = ping->milliseconds();
      bestHost = host;
    }
  }
}

void MasterControl::CheckInternet(std::function<void(bool)> callback) {
  // When the coroutine cannot start, only the warning is logged: the callback is not called and
  // isConnected keeps its last value.
  if (!StartCoroutine(DoCheckInternet(std::move(callback)))) qm::Log::Warn("internet check: the services object is inactive");
}

void MasterControl::Finish(const std::function<void(bool)>& callback, bool isOnline) {
  // Stored before the callback runs, so code called from there already reads the new state.
  isConnected = isOnline;
  if (callback) callback(isOnline);
}

qm::Routine MasterControl::DoCheckInternet(std::function<void(bool)> callback) {
  co_await qm::WaitForSecondsRealtime(kFirstWait);
  qm::INetwork& network = qm::Services::Network();
  if (network.GetReachability() == qm::Reachability::NotReachable) {
    Finish(callback, false);
    co_return;
  }
  // Before the search has found a host (or when none answered) the first one stands in.
  const PingHost host = !bestHost.host.empty() || hosts.empty() ? bestHost : hosts.front();
  const ServiceSettings& settings = ServiceSettings::Current();
  auto ping = network.Ping(host.host, host.port, settings.pingTimeoutSeconds);
  const float pingStart = qm::Time::unscaledTime;
  while (!ping->isDone() && qm::Time::unscaledTime - pingStart < kPingWait) co_await qm::NextFrame();
  // Only a ping still unfinished after the wait means offline. One that finished without success
  // goes on to the web requests, which then decide.
  if (!ping->isDone()) {
    ping->Cancel();
    Finish(callback, false);
    co_return;
  }
  const std::vector<std::string> urls = settings.webAddresses;
  // The attempts below read indices 0, 1 and 2, so fewer than three addresses cannot be used.
  if (urls.size() < 3) {
    qm::Log::Error("internet check: the service settings name no web addresses");
    Finish(callback, false);
    co_return;
  }
  const double timeout = settings.webTimeoutSeconds;
  // Two attempts with an allowance each, then the second site and the time service without.
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto request = network.Get(urls[attempt], timeout);
    float allowance = kWebAllowance;
    while (!request->isDone() && request->bytesReceived() < kEnoughBytes && allowance > 0) {
      co_await qm::NextFrame();
      allowance -= qm::Time::deltaTime;
    }
    // One received byte is enough to count as online, even if the request has not finished; the
    // two-byte limit above only ends the waiting early.
    if (request->bytesReceived() > 0) {
      Finish(callback, true);
      co_return;
    }
    request->Cancel();
  }
  // Address 1 gets a second try and address 2 comes last. The last attempt reports its result
  // either way, so the callback gets an answer even when nothing was received.
  for (int attempt = 1; attempt < 3; ++attempt) {
    auto request = network.Get(urls[attempt], timeout);
    while (!request->isDone()) co_await qm::NextFrame();
    if (request->bytesReceived() > 0 || attempt == 2) {
      Finish(callback, request->bytesReceived() > 0);
      co_return;
    }
  }
}

void MasterControl::ShowRewardedAd(std::function<void(bool)> callback) {
  rewardCallBack = std::move(callback);
  if (adsController)
    adsController->ShowRewardedVideo();
  else
    qm::Log::Warn("rewarded advert asked for, but the services object has no ad controller");
}

bool MasterControl::ShowInterstitialAd(Panel* panel) {
  ++interstitialRequests;
  return adsController && adsController->ShowInterstitial(panel);
}

void MasterControl::ShowBanner() {
  if (adsController) adsController->ShowBanner();
}

void MasterControl::HideBanner() {
  if (adsController) adsController->HideBanner();
}

void MasterControl::OnRewardedAd() {
  if (!rewardCallBack) return;
  // Moved out and cleared before the call: if the callback asks for another advert, its new
  // callback is stored afterwards and is not wiped.
  auto callback = std::move(rewardCallBack);
  rewardCallBack = nullptr;
  callback(true);
}

void MasterControl::OnFail() {
  if (!rewardCallBack) return;
  // The stored callback is kept, so a reward arriving later for the same request can still be
  // delivered.
  auto callback = rewardCallBack;  // a copy: the callback may ask for another advert
  callback(false);
}

void MasterControl::DeliverReward(bool isRewarded) {
  if (isRewarded)
    OnRewardedAd();
  else
    OnFail();
}

}  // namespace quill
