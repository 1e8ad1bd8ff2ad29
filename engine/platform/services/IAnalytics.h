#pragma once
#include <functional>
#include <string>

namespace qm {

// Analytics events and remote configuration. Completions are called on the service's own
// thread: they only set flags or post to the MainThreadQueue. Everything else is called on the
// main thread.
class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  // Checks that the service can run; `done(isAvailable)` on the service's thread.
  virtual void Initialize(std::function<void(bool isAvailable)> done) = 0;
  // Records an event by name ("FINISHLEVEL_003").
  virtual void LogEvent(const std::string& name) = 0;
  // Sends what is waiting for upload now (the app does it when it goes to the background).
  virtual void Flush() = 0;

  // Fetches fresh configuration; `done(isSuccess)` on the service's thread is the "fetched"
  // notification. Fetched values stay aside until ActivateFetched().
  virtual void FetchConfig(std::function<void(bool isSuccess)> done) = 0;
  // Makes the last fetched values the ones the getters read; false when nothing new was fetched.
  virtual bool ActivateFetched() = 0;
  virtual int GetConfigInt(const std::string& key, int def) const = 0;
  virtual float GetConfigFloat(const std::string& key, float def) const = 0;
  virtual bool GetConfigBool(const std::string& key, bool def) const = 0;
  virtual std::string GetConfigString(const std::string& key, const std::string& def) const = 0;
};

}  // namespace qm
