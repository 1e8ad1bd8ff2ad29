#pragma once
#include <vector>

#include "engine/platform/services/INetwork.h"

namespace qm {

// A network for tests: records every ping and request and leaves them pending; the test
// completes them (handle->Finish) when and how the scenario needs. Reachability is set by hand.
class RecordingNetwork : public INetwork {
 public:
  struct PingCall {
    std::shared_ptr<PingOperation> operation;
    double timeoutSeconds;
  };
  struct GetCall {
    std::shared_ptr<WebRequest> request;
    double timeoutSeconds;
  };

  Reachability GetReachability() override { return reachability; }
  std::shared_ptr<PingOperation> Ping(const std::string& host, int port, double timeoutSeconds) override;
  std::shared_ptr<WebRequest> Get(const std::string& url, double timeoutSeconds) override;

  Reachability reachability = Reachability::ViaLocalAreaNetwork;
  std::vector<PingCall> pings;
  std::vector<GetCall> gets;
};

}  // namespace qm
