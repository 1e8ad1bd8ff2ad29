#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qm {

struct HttpRequest {
  std::string method = "GET";  // GET or POST
  std::string url;
  std::string body;
  std::vector<std::string> headers;  // "Name: value"
  double timeoutSeconds = 10.0;
  double connectTimeoutSeconds = 5.0;
  size_t maxBodyBytes = 1 << 20;  // a longer answer is cut off and reported as failed
};

struct HttpResponse {
  bool isSuccess = false;  // the exchange completed with a 2xx status
  long status = 0;         // 0 when no answer arrived
  int64_t bytesReceived = 0;
  std::string body;
  std::string error;  // why it failed, "" on success
  double seconds = 0.0;
};

// Blocking web requests over libcurl, for worker threads. Only http and https addresses are
// followed, also across redirects.
class HttpClient {
 public:
  // `onBytes` sees the running byte count as data arrives; `cancel`, when given, stops the
  // transfer once set.
  static HttpResponse Perform(const HttpRequest& request, const std::function<void(int64_t)>& onBytes = {},
                              const std::atomic<bool>* cancel = nullptr);
  // Sends without needing to wait: `done` gets the outcome. On desktop this is Perform, and
  // `done` runs before Send returns (callers are worker threads); in the browser the page's
  // fetch sends it and `done` runs on the main loop later.
  static void Send(const HttpRequest& request, std::function<void(const HttpResponse&)> done);
};

}  // namespace qm
