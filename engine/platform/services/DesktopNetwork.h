#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/services/INetwork.h"

namespace qm {

// Network access for desktop builds: reachability from the machine's interfaces, ping by TCP
// connect, GET over libcurl. Each operation runs on a thread of its own so that a slow host
// never holds up the next attempt. Destroying it cancels what is still running and waits.
class DesktopNetwork : public INetwork {
 public:
  DesktopNetwork() = default;
  ~DesktopNetwork() override;
  DesktopNetwork(const DesktopNetwork&) = delete;
  DesktopNetwork& operator=(const DesktopNetwork&) = delete;

  Reachability GetReachability() override;
  std::shared_ptr<PingOperation> Ping(const std::string& host, int port, double timeoutSeconds) override;
  std::shared_ptr<WebRequest> Get(const std::string& url, double timeoutSeconds) override;

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> isFinished;
    std::function<void()> cancel;
  };
  void Launch(std::function<void()> work, std::function<void()> cancel);

  std::mutex mutex;
  std::vector<Worker> workers;
};

}  // namespace qm
