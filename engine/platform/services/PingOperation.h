#pragma once
#include <atomic>
#include <string>

namespace qm {

// One ping in flight: the time a TCP connection to host:port takes to open (an ICMP echo
// needs privileges a game does not have). Filled in by the network's worker thread, polled on
// the main thread.
class PingOperation {
 public:
  PingOperation(std::string host, int port) : hostName(std::move(host)), portNumber(port) {}

  const std::string& host() const { return hostName; }
  int port() const { return portNumber; }
  bool isDone() const { return done.load(std::memory_order_acquire); }
  bool isSuccess() const { return isDone() && isReached; }
  // Connection time in milliseconds once done and successful; -1 otherwise.
  double milliseconds() const { return isSuccess() ? time : -1.0; }
  std::string error() const { return isDone() ? failure : std::string(); }
  void Cancel() { cancelled.store(true); }

  // Used by network implementations.
  const std::atomic<bool>& cancelFlag() const { return cancelled; }
  void Finish(bool reached, double ms, std::string why);

 private:
  std::string hostName;
  int portNumber;
  bool isReached = false;  // these three are written once, before `done`
  double time = -1.0;
  std::string failure;
  std::atomic<bool> done{false};
  std::atomic<bool> cancelled{false};
};

}  // namespace qm
