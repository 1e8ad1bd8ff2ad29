/*
 * Sends game events to the analytics service and copies its remote configuration into the saved
 * settings. The service's callbacks write only to the shared service state, which Update and the
 * coroutines poll. An event waits in DoLogEvent before it is sent; configuration passes from
 * WaitForFetch through DoWaitForFetchDone to ReadFetchedValues. Nothing is fetched until Init has
 * been called and the service has reported itself available, and until then the stored settings
 * stay as they are.
 */
#include "game/services/AnalyticsManager.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/services/Services.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/MasterControl.h"
#include "game/progress/HeartManager.h"
#include "game/services/MasterAdsController.h"
#include "game/ui/NewGamePanel.h"

namespace quill {
QM_TYPE(AnalyticsManager)

namespace {
constexpr float kFirstDelay = 1;
constexpr float kReadyWait = 4;

// The whole text must be used up: "12" gives 12, while "12s" stops after two of three characters
// and gives nothing. stoi throws on text without a number and on one too large for int, and both
// also end as nothing.
std::optional<int> ParseInt(const std::string& text) {
  size_t used = 0;
  try {
    int v = std::stoi(text, &used);
    if (used == text.size()) return v;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}
}  // namespace

// Registered when it wakes rather than when it starts, so that the managers starting in the
// same frame can already report.
void AnalyticsManager::Awake() {
  // The first manager to wake keeps the place, and in OnDestroy only that one gives it up.
  if (!Instance) Instance = this;
}

void AnalyticsManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AnalyticsManager::Start() { FetchData(); }

void AnalyticsManager::Init() {
  // Cleared before the request, because the callback may set it again. The callback holds its own
  // share of the state, so a late answer still has somewhere to write.
  service->isReady = false;
  qm::Services::Analytics().Initialize([s = service](bool isAvailable) {
    s->dependencyStatus = isAvailable ? DependencyStatus::Available : DependencyStatus::Unavailable;
    if (isAvailable) s->isReady = true;
  });
}

void AnalyticsManager::Update() {
  if (isStatusReported) return;
  const DependencyStatus status = service->dependencyStatus;
  if (status == DependencyStatus::Unknown) return;
  isStatusReported = true;
  if (status == DependencyStatus::Available)
    InitializeService();
  else
    qm::Log::Error("analytics: the service cannot run; events are handed to it unconfirmed");
}

void AnalyticsManager::InitializeService() { qm::Log::Info("analytics: collecting"); }

void AnalyticsManager::LogEvent(const std::string& eventName) {
  events.push_back(eventName);
  if (!StartCoroutine(DoLogEvent(eventName))) qm::Log::Warn("analytics: inactive, event dropped: " + eventName);
}

// The name is taken by value, since the coroutine outlives the call and a reference could dangle
// by the time the event is sent.
qm::Routine AnalyticsManager::DoLogEvent(std::string eventName) {
  co_await qm::WaitForSeconds(kFirstDelay);
  float waited = 0;
  // After the first second the service gets about 4 s more to become ready; then the event is sent
  // either way.
  while (!service->isReady && waited < kReadyWait) {
    co_await qm::NextFrame();
    waited += qm::Time::deltaTime;
  }
  qm::Services::Analytics().LogEvent(eventName);
}

void AnalyticsManager::LogLevel(int level, int mode) { LogEvent("LEVEL_" + std::to_string(mode) + "_" + GetLevel(level)); }

// Pads to three digits: 7 gives "007", 42 gives "042" and 100 stays as it is, so level 7 of mode 0
// is logged as "LEVEL_0_007".
std::string AnalyticsManager::GetLevel(int level) {
  if (level <= 9) return "00" + std::to_string(level);
  if (level <= 99) return "0" + std::to_string(level);
  return std::to_string(level);
}

void AnalyticsManager::FetchData() {
  // Cleared before the routines start, or the second would take an earlier fetch for this one.
  service->check = false;
  StartCoroutine(WaitForFetch());
  StartCoroutine(DoWaitForFetchDone());
}

qm::Routine AnalyticsManager::WaitForFetch() {
  // A plain pointer in the wait: the routine ends with this component, which holds the state.
  co_await qm::WaitUntil([s = service.get()] { return s->isReady.load(); });
  service->result = FetchStatus::Pending;
  // A failure sets only the result, not check, so DoWaitForFetchDone goes on waiting and the
  // stored values are left alone.
  qm::Services::Analytics().FetchConfig([s = service](bool isSuccess) {
    s->result = isSuccess ? FetchStatus::Success : FetchStatus::Failure;
    if (isSuccess) s->check = true;
  });
}

qm::Routine AnalyticsManager::DoWaitForFetchDone() {
  co_await qm::WaitUntil([s = service.get()] { return s->check.load(); });
  qm::Services::Analytics().ActivateFetched();
  ReadFetchedValues();
}

void AnalyticsManager::ReadFetchedValues() {
  qm::IAnalytics& remote = qm::Services::Analytics();
  qm::KeyValueStore& store = qm::KeyValueStore::Default();
  auto read = [&remote](const char* key) { return remote.GetConfigString(key, ""); };
  // A value that should be a whole number and is not ends the reading there.
  auto readInt = [&](const char* key, const char* storeKey, auto&& use) {
    const std::string text = read(key);
    // Empty text keeps the stored value and lets the reading go on; only text that is not a number
    // returns false.
    if (text.empty()) return true;
    std::optional<int> v = ParseInt(text);
    if (!v) {
      qm::Log::Warn(std::string("remote configuration: ") + key + " is not a whole number: '" + text + "'");
      return false;
    }
    store.SetInt(storeKey, *v);
    use(*v);
    return true;
  };
  auto copyText = [&](const char* key, const char* storeKey) {
    const std::string text = read(key);
    if (!text.empty()) store.SetString(storeKey, text);
  };
  // Values are stored as they are read, so those before a bad one remain. A bad LevelShowRateKey
  // therefore leaves the three rules saved but skips LoadRule, the new game text and both heart
  // values.
  if (!readInt(RemoteRewardTimeKey, MasterAdsController::RewardTimeKey, [](int) {})) return;
  copyText(RemoteTimeRuleKey, MasterAdsController::TimeRuleKey);
  copyText(RemotePlayRuleKey, MasterAdsController::PlayRuleKey);
  copyText(RemoteLevelRuleKey, MasterAdsController::LevelRuleKey);
  if (!readInt(LevelShowRateKey, LevelShowRateKey, [](int) {})) return;
  if (MasterControl::Instance && MasterControl::Instance->adsController) MasterControl::Instance->adsController->LoadRule();
  const std::string newGame = read(NewGameKey);
  if (!newGame.empty()) {
    store.SetString(NewGameKey, newGame);
    StartCoroutine(DoSetUpNewGame());
  }
  // The heart values go into the save and also straight into HeartManager, so the running game
  // uses them at once.
  if (!readInt(MaxHeartKey, MaxHeartKey, [](int v) { HeartManager::MAX_HEART = v; })) return;
  readInt(TimeHeartKey, TimeHeartKey, [](int v) { HeartManager::REFILL_TIME = static_cast<float>(v); });
}

qm::Routine AnalyticsManager::DoSetUpNewGame() {
  // The panel may not exist yet when the configuration arrives. The text was saved before this
  // routine started, so it is in the store whenever SetUp runs.
  co_await qm::WaitUntil([] { return NewGamePanel::Instance != nullptr; });
  NewGamePanel::Instance->SetUp();
}

}  // namespace quill
