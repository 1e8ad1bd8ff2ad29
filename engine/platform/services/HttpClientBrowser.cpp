// The browser build's HttpClient. A page's main thread cannot wait for an answer, and the game
// has no other thread there: blocking requests are refused, and Send goes through the
// browser's fetch, its answer arriving on the main loop.
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/services/HttpClient.h"
#include "engine/platform/services/WebUrl.h"

namespace qm {
namespace {

// Lives from the start of a fetch to its answer: the request's bytes and header strings must
// stay valid while the browser sends them.
struct Pending {
  std::string method;
  std::string body;
  std::vector<std::string> headerParts;  // name, value, name, value, ...
  std::vector<const char*> headers;      // pointers into headerParts, null-terminated
  size_t maxBodyBytes = 0;
  std::function<void(const HttpResponse&)> done;
};

void Finished(emscripten_fetch_t* fetch) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(fetch->userData));
  HttpResponse response;
  response.status = fetch->status;
  response.bytesReceived = static_cast<int64_t>(fetch->numBytes);
  if (fetch->status >= 200 && fetch->status < 300) {
    if (fetch->numBytes > pending->maxBodyBytes) {
      response.error = "the answer is longer than " + std::to_string(pending->maxBodyBytes) + " bytes";
    } else {
      response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
      response.isSuccess = true;
    }
  } else {
    response.error = fetch->status ? "status " + std::to_string(fetch->status) : "no answer (" + std::string(fetch->statusText) + ")";
  }
  emscripten_fetch_close(fetch);
  pending->done(response);
}

}  // namespace

HttpResponse HttpClient::Perform(const HttpRequest&, const std::function<void(int64_t)>&, const std::atomic<bool>*) {
  HttpResponse response;
  response.error = "blocking web requests are not available in the browser";
  return response;
}

void HttpClient::Send(const HttpRequest& request, std::function<void(const HttpResponse&)> done) {
  if (!WebUrl::IsWebUrl(request.url)) {
    HttpResponse response;
    response.error = "only http and https addresses are requested";
    done(response);
    return;
  }
  auto pending = std::make_unique<Pending>();
  pending->method = request.method;
  pending->body = request.body;
  pending->maxBodyBytes = request.maxBodyBytes;
  pending->done = std::move(done);
  for (const std::string& h : request.headers) {
    size_t colon = h.find(':');
    if (colon == std::string::npos) continue;
    size_t value = h.find_first_not_of(' ', colon + 1);
    pending->headerParts.push_back(h.substr(0, colon));
    pending->headerParts.push_back(value == std::string::npos ? "" : h.substr(value));
  }
  for (const std::string& part : pending->headerParts) pending->headers.push_back(part.c_str());
  pending->headers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, pending->method.c_str(), sizeof(attr.requestMethod) - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.requestHeaders = pending->headers.data();
  if (!pending->body.empty()) {
    attr.requestData = pending->body.data();
    attr.requestDataSize = pending->body.size();
  }
  attr.timeoutMSecs = static_cast<unsigned long>(request.timeoutSeconds * 1000.0);
  attr.onsuccess = Finished;
  attr.onerror = Finished;
  attr.userData = pending.release();
  emscripten_fetch(&attr, request.url.c_str());
}

}  // namespace qm
