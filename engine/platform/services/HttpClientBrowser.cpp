// The browser build's HttpClient. A page's main thread cannot wait for an answer, and the game
// has no other thread there, so blocking requests are refused; the browser's own services
// (BrowserAnalytics) send with the browser's fetch instead.
#include "engine/platform/services/HttpClient.h"

namespace qm {

HttpResponse HttpClient::Perform(const HttpRequest&, const std::function<void(int64_t)>&, const std::atomic<bool>*) {
  HttpResponse response;
  response.error = "blocking web requests are not available in the browser";
  return response;
}

}  // namespace qm
