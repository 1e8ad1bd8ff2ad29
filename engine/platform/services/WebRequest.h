#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "engine/platform/services/HttpClient.h"

namespace qm {

// One web request in flight. The network's worker thread fills it in; the game polls it on the
// main thread once a frame (isDone, bytesReceived) and reads the outcome once it is done.
class WebRequest {
 public:
  explicit WebRequest(std::string url) : address(std::move(url)) {}

  const std::string& url() const { return address; }
  bool isDone() const { return done.load(std::memory_order_acquire); }
  // Grows while the answer arrives.
  int64_t bytesReceived() const { return bytes.load(std::memory_order_relaxed); }
  // The outcome; empty or zero until isDone().
  bool isSuccess() const { return isDone() && response.isSuccess; }
  long status() const { return isDone() ? response.status : 0; }
  std::string error() const { return isDone() ? response.error : std::string(); }
  std::string body() const { return isDone() ? response.body : std::string(); }
  double seconds() const { return isDone() ? response.seconds : 0.0; }
  // Stops the transfer soon; it then finishes with the error "cancelled".
  void Cancel() { cancelled.store(true); }

  // Used by network implementations.
  const std::atomic<bool>& cancelFlag() const { return cancelled; }
  void ReportBytes(int64_t count) { bytes.store(count, std::memory_order_relaxed); }
  void Finish(HttpResponse outcome);

 private:
  std::string address;
  HttpResponse response;  // written once, before `done`
  std::atomic<bool> done{false};
  std::atomic<bool> cancelled{false};
  std::atomic<int64_t> bytes{0};
};

}  // namespace qm
