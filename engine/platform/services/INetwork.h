#pragma once
#include <memory>
#include <string>

#include "engine/platform/services/PingOperation.h"
#include "engine/platform/services/WebRequest.h"

namespace qm {

enum class Reachability { NotReachable, ViaLocalAreaNetwork, ViaCarrierDataNetwork };

// Connectivity for the internet check: reachability, ping and plain GET requests. Every
// operation returns at once with a handle that the worker thread fills in and the main thread
// polls each frame; there are no callbacks. Addresses come from the caller (the game keeps
// its hosts in settings). Dropping a handle does not stop its operation; Cancel() does.
class INetwork {
 public:
  virtual ~INetwork() = default;
  virtual Reachability GetReachability() = 0;
  virtual std::shared_ptr<PingOperation> Ping(const std::string& host, int port, double timeoutSeconds) = 0;
  virtual std::shared_ptr<WebRequest> Get(const std::string& url, double timeoutSeconds) = 0;
};

}  // namespace qm
