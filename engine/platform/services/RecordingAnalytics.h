#pragma once
#include <string>
#include <vector>

#include "engine/platform/services/ConfigValues.h"
#include "engine/platform/services/IAnalytics.h"

namespace qm {

// Analytics for tests: keeps the events in order and serves the configuration the test put in
// `remote`. Completions run at once on the calling thread.
class RecordingAnalytics : public IAnalytics {
 public:
  void Initialize(std::function<void(bool)> done) override { done(isAvailable); }
  void LogEvent(const std::string& name) override { events.push_back(name); }
  void Flush() override { ++flushes; }
  void FetchConfig(std::function<void(bool)> done) override;
  bool ActivateFetched() override;
  int GetConfigInt(const std::string& key, int def) const override { return active.GetInt(key, def); }
  float GetConfigFloat(const std::string& key, float def) const override { return active.GetFloat(key, def); }
  bool GetConfigBool(const std::string& key, bool def) const override { return active.GetBool(key, def); }
  std::string GetConfigString(const std::string& key, const std::string& def) const override {
    return active.GetString(key, def);
  }

  bool isAvailable = true;
  bool isFetchFailing = false;
  nlohmann::json remote = nlohmann::json::object();  // what a fetch returns
  std::vector<std::string> events;
  int flushes = 0;

 private:
  ConfigValues active;
  bool hasFetched = false;
};

}  // namespace qm
