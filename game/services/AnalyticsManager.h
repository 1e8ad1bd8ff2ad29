#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RingLog.h"

namespace quill {

// The game's one road to the analytics and remote-configuration service. Events go out by name
// alone, a second after they are raised (in game time), once the service is ready or 4 s more
// have passed. At start it fetches the remote configuration and stores what it finds: the ad
// rules, the lives limits and the new-game prompt.
class AnalyticsManager : public qm::Component {
 public:
  enum class DependencyStatus { Unknown, Available, Unavailable };
  enum class FetchStatus { Pending, Success, Failure };

  static inline AnalyticsManager* Instance = nullptr;

  // The remote-configuration keys read after a fetch, in reading order.
  static constexpr const char* RemoteRewardTimeKey = "AdSetting_time_reward2";
  static constexpr const char* RemoteTimeRuleKey = "AdSetting_time_normal2";
  static constexpr const char* RemotePlayRuleKey = "AdSetting_play2";
  static constexpr const char* RemoteLevelRuleKey = "AdSetting_level2";
  static constexpr const char* LevelShowRateKey = "level_show_rate";
  static constexpr const char* NewGameKey = "NewGame";
  static constexpr const char* MaxHeartKey = "Max_heart";
  static constexpr const char* TimeHeartKey = "Time_heart";

  // Written by the service's threads, read by the routines on the main thread. Shared with
  // the service's completions, which may run after this component is gone.
  struct ServiceState {
    std::atomic<DependencyStatus> dependencyStatus{DependencyStatus::Unknown};
    std::atomic<bool> isReady{false};
    std::atomic<bool> check{false};
    std::atomic<FetchStatus> result{FetchStatus::Pending};
  };
  const ServiceState& state() const { return *service; }

  static constexpr size_t KeptEvents = 512;
  // The events asked for this session, in order, whether or not they have gone out yet: the
  // newest KeptEvents of them.
  qm::RingLog<std::string> events{KeptEvents};

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Once, from the services object: asks the service to check that it can run.
  void Init();
  void LogEvent(const std::string& eventName);
  // LogEvent on the running manager; nothing when the scene has none (tests, tools).
  static void Log(const std::string& eventName) {
    if (Instance) Instance->LogEvent(eventName);
  }
  // "LEVEL_" + mode + "_" + the level as three digits.
  void LogLevel(int level, int mode);
  // 7 → "007", 42 → "042", 123 → "123".
  static std::string GetLevel(int level);
  void FetchData();

 private:
  qm::Routine DoLogEvent(std::string eventName);
  qm::Routine WaitForFetch();
  qm::Routine DoWaitForFetchDone();
  qm::Routine DoSetUpNewGame();
  void ReadFetchedValues();
  void InitializeService();

  std::shared_ptr<ServiceState> service = std::make_shared<ServiceState>();
  bool isStatusReported = false;
};

}  // namespace quill
