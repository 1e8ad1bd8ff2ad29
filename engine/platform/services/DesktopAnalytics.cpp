/*
 * Records events and serves remote configuration, with file and network work posted to a single
 * worker thread. An event is stamped on the calling thread, then on the worker appended to the log
 * and, with an upload address set, queued until a batch is due. Configuration moves in two steps:
 * a fetch parks the parsed object in a waiting slot and writes the cache, and activation swaps it
 * in for the getters. The log stream and upload queue belong to the worker and need no lock; the
 * two configuration slots are shared between threads and are guarded by the mutex.
 */
#include "engine/platform/services/DesktopAnalytics.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/platform/services/HttpClient.h"

namespace qm {
namespace fs = std::filesystem;

namespace {
// Joins four random draws as hex without padding, so the length of the id varies and must not be
// relied on.
std::string NewSessionId() {
  std::random_device device;
  std::ostringstream out;
  out << std::hex;
  for (int i = 0; i < 4; ++i) out << device();
  return out.str();
}

std::optional<nlohmann::json> ParseObject(const std::string& text, const std::string& from) {
  // A fetched configuration is cached by printing it again, and the printer recurses.
  if (JsonDepth::IsTooDeep(text)) {
    Log::Warn("analytics: configuration from " + from + " is nested deeper than " +
              std::to_string(JsonDepth::Limit) + " levels; ignored");
    return std::nullopt;
  }
  // With exceptions switched off, malformed text comes back as a discarded value, which the next
  // check turns into nothing.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Warn("analytics: configuration from " + from + " is not a JSON object");
    return std::nullopt;
  }
  return doc;
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Written beside and renamed over, so a kill mid-write leaves the old cache whole.
void WriteFileAtomically(const std::string& path, const std::string& text) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  const std::string temp = path + ".tmp";
  {
    // The inner block closes the stream before the rename below. A failed open also leaves the
    // stream in a failed state, so the one check after the flush covers opening and writing alike.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      Log::Warn("analytics: cannot write " + temp);
      return;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) Log::Warn("analytics: cannot replace " + path + ": " + ec.message());
}
}  // namespace

// uploadAt reads the settings member, not the moved-from parameter, which works because settings
// is declared first. Cached values become active here without the lock, as no task has been posted
// yet.
DesktopAnalytics::DesktopAnalytics(DesktopAnalyticsSettings s)
    : settings(std::move(s)), session(NewSessionId()), uploadAt(settings.uploadBatchSize) {
  if (!settings.configCachePath.empty())
    if (auto text = ReadFile(settings.configCachePath))
      if (auto doc = ParseObject(*text, settings.configCachePath)) active = ConfigValues(*doc);
}

DesktopAnalytics::~DesktopAnalytics() { *isAlive = false; }

bool DesktopAnalytics::OpenLog() {
  // Repeated calls are cheap once the log is open; after a failed open, the next event tries
  // again.
  if (eventLog.is_open()) return true;
  if (settings.eventLogPath.empty()) return false;
  std::error_code ec;
  fs::create_directories(fs::path(settings.eventLogPath).parent_path(), ec);
  eventLog.open(settings.eventLogPath, std::ios::app);
  if (!eventLog) Log::Warn("analytics: cannot open " + settings.eventLogPath);
  return eventLog.is_open();
}

void DesktopAnalytics::Initialize(std::function<void(bool)> done) {
  worker.Post([this, done = std::move(done)] { done(OpenLog()); });
}

void DesktopAnalytics::LogEvent(const std::string& name) {
  // Built before posting, so the time is when the event was logged and not when the worker got to
  // it.
  nlohmann::json event = {{"time", Clock::Now().ToIsoString()}, {"session", session}, {"event", name}};
  worker.Post([this, event = std::move(event)] {
    if (OpenLog()) eventLog << event.dump() << '\n' << std::flush;
    if (settings.uploadUrl.empty()) return;
    unsent.push_back(event);
    // The oldest entry may be part of the batch being uploaded, so the in-flight count shrinks
    // with it. With 20 in flight and one dropped, the answer then erases 19 and leaves newer
    // events alone.
    if (unsent.size() > settings.maxUnsent) {
      Log::Warn("analytics: upload backlog full; dropping the oldest event (kept in the local log)");
      unsent.erase(unsent.begin());
      if (inFlight > 0) --inFlight;
    }
    // The cap matters after failures: with 1000 events waiting and a batch of 20, uploadAt becomes
    // 1020, a size the backlog never reaches, and uploads would stop starting from here.
    if (unsent.size() >= std::min(uploadAt, settings.maxUnsent)) Upload();
  });
}

void DesktopAnalytics::Flush() {
  worker.Post([this] { Upload(); });
}

void DesktopAnalytics::Upload() {
  // One upload runs at a time, since a second would send the same front events again. Flush comes
  // straight here and so ignores the batch threshold.
  if (inFlight > 0 || unsent.empty() || settings.uploadUrl.empty()) return;
  HttpRequest request;
  request.method = "POST";
  request.url = settings.uploadUrl;
  request.headers = {"Content-Type: application/json"};
  request.body = nlohmann::json(unsent).dump();
  request.timeoutSeconds = settings.requestTimeoutSeconds;
  // Set before Send, because the callback may run inside that call and resets it to 0.
  inFlight = unsent.size();
  // On desktop the answer comes before Send returns; in the browser it comes on a later frame,
  // when events logged meanwhile wait behind the ones sent, and this service may be gone.
  HttpClient::Send(request, [this, isAlive = isAlive](const HttpResponse& response) {
    if (!*isAlive) return;
    size_t sent = std::min(inFlight, unsent.size());
    inFlight = 0;
    if (response.isSuccess) {
      unsent.erase(unsent.begin(), unsent.begin() + static_cast<std::ptrdiff_t>(sent));
      uploadAt = settings.uploadBatchSize;
    } else {
      // Kept for the next batch, tried once a full batch more has come rather than at every
      // event; the local log has them whatever happens.
      uploadAt = unsent.size() + settings.uploadBatchSize;
      Log::Warn("analytics: upload of " + std::to_string(unsent.size()) + " events failed: " + response.error);
    }
  });
}

std::optional<nlohmann::json> DesktopAnalytics::ReadConfig() {
  // A configured address wins outright: when its fetch fails, the local file is not tried instead.
  if (!settings.configUrl.empty()) {
    HttpRequest request;
    request.url = settings.configUrl;
    request.timeoutSeconds = settings.requestTimeoutSeconds;
    HttpResponse response = HttpClient::Perform(request);
    if (!response.isSuccess) {
      Log::Warn("analytics: configuration fetch failed: " + response.error);
      return std::nullopt;
    }
    return ParseObject(response.body, "the configuration address");
  }
  auto text = ReadFile(settings.configFile);
  if (!text) {
    Log::Warn("analytics: cannot read configuration file " + settings.configFile);
    return std::nullopt;
  }
  return ParseObject(*text, settings.configFile);
}

void DesktopAnalytics::FetchConfig(std::function<void(bool)> done) {
  worker.Post([this, done = std::move(done)] {
    std::optional<nlohmann::json> doc = ReadConfig();
    if (doc) {
      // The cache is written outside the lock, so getters don't wait for the disk. A failed write
      // is only logged, and the fetch still counts as a success.
      if (!settings.configCachePath.empty()) WriteFileAtomically(settings.configCachePath, doc->dump(2));
      std::lock_guard lock(configMutex);
      fetched = ConfigValues(*doc);
    }
    done(doc.has_value());
  });
}

// Emptying the slot makes a second call return false until another fetch succeeds. Until this is
// called, the getters keep answering from the old values.
bool DesktopAnalytics::ActivateFetched() {
  std::lock_guard lock(configMutex);
  if (!fetched) return false;
  active = std::move(*fetched);
  fetched.reset();
  return true;
}

// This getter and the three below hold the lock for the whole lookup, because activation may
// replace the object from another thread.
int DesktopAnalytics::GetConfigInt(const std::string& key, int def) const {
  std::lock_guard lock(configMutex);
  return active.GetInt(key, def);
}

float DesktopAnalytics::GetConfigFloat(const std::string& key, float def) const {
  std::lock_guard lock(configMutex);
  return active.GetFloat(key, def);
}

bool DesktopAnalytics::GetConfigBool(const std::string& key, bool def) const {
  std::lock_guard lock(configMutex);
  return active.GetBool(key, def);
}

std::string DesktopAnalytics::GetConfigString(const std::string& key, const std::string& def) const {
  std::lock_guard lock(configMutex);
  return active.GetString(key, def);
}

}  // namespace qm
