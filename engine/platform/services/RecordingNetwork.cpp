/*
 * Creates unfinished handles and keeps a shared reference to each, so a test can finish one even
 * after its caller drops it. Timeouts are recorded, not enforced.
 */
#include "engine/platform/services/RecordingNetwork.h"

namespace qm {

std::shared_ptr<PingOperation> RecordingNetwork::Ping(const std::string& host, int port, double timeoutSeconds) {
  auto op = std::make_shared<PingOperation>(host, port);
  pings.push_back({op, timeoutSeconds});
  return op;
}

std::shared_ptr<WebRequest> RecordingNetwork::Get(const std::string& url, double timeoutSeconds) {
  auto request = std::make_shared<WebRequest>(url);
  gets.push_back({request, timeoutSeconds});
  return request;
}

}  // namespace qm
