#pragma once
#include <cstddef>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/services/ConfigValues.h"
#include "engine/platform/services/IAnalytics.h"
#include "engine/platform/services/TaskThread.h"

namespace qm {

struct DesktopAnalyticsSettings {
  std::string eventLogPath;  // one JSON object a line: {"time", "session", "event"}
  std::string uploadUrl;     // "" keeps events local; else batches are POSTed there as a JSON list
  size_t uploadBatchSize = 20;
  size_t maxUnsent = 1000;     // a longer backlog (no network for a long time) drops its oldest
  std::string configFile;      // remote configuration as a local JSON object
  std::string configUrl;       // when set, fetched instead of configFile
  std::string configCachePath; // the last fetched values, active again at the next start
  double requestTimeoutSeconds = 10.0;
};

// Analytics on desktop: events go to a local log file and, when an upload address is set, in
// batches to it; remote configuration comes from a file or an address and is cached. File and
// network work runs on the service's own thread.
class DesktopAnalytics : public IAnalytics {
 public:
  explicit DesktopAnalytics(DesktopAnalyticsSettings settings);
  ~DesktopAnalytics() override;

  void Initialize(std::function<void(bool isAvailable)> done) override;
  void LogEvent(const std::string& name) override;
  void Flush() override;
  void FetchConfig(std::function<void(bool isSuccess)> done) override;
  bool ActivateFetched() override;
  int GetConfigInt(const std::string& key, int def) const override;
  float GetConfigFloat(const std::string& key, float def) const override;
  bool GetConfigBool(const std::string& key, bool def) const override;
  std::string GetConfigString(const std::string& key, const std::string& def) const override;

  const std::string& sessionId() const { return session; }

 private:
  bool OpenLog();  // worker
  void Upload();   // worker
  std::optional<nlohmann::json> ReadConfig();  // worker

  DesktopAnalyticsSettings settings;
  std::string session;
  std::ofstream eventLog;                // worker only
  std::vector<nlohmann::json> unsent;    // worker only
  size_t uploadAt = 0;                   // worker only: backlog size that starts the next upload
  size_t inFlight = 0;                   // worker only: the oldest unsent events, being uploaded
  std::shared_ptr<bool> isAlive = std::make_shared<bool>(true);  // false once destroyed
  mutable std::mutex configMutex;
  ConfigValues active;
  std::optional<ConfigValues> fetched;
  TaskThread worker;  // last: stops before the state it uses goes away
};

}  // namespace qm
