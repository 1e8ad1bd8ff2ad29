/*
 * Performs one blocking HTTP transfer with libcurl and reports the outcome in a response object
 * rather than by throwing. While the transfer runs, curl calls back into the code below to collect
 * the body, enforce the size limit, report progress and notice a cancel. Those callbacks share a
 * small structure of pointers that live only as long as the call.
 */
#include "engine/platform/services/HttpClient.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/core/Clock.h"
#include "engine/platform/services/WebUrl.h"

namespace qm {
namespace {

struct Transfer {
  const HttpRequest* request;
  const std::function<void(int64_t)>* onBytes;
  const std::atomic<bool>* cancel;
  HttpResponse* response;
  bool isTooLarge = false;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  t->response->bytesReceived += static_cast<int64_t>(n);
  // Checked before appending, so the body never passes the limit. With a limit of 100 and 90 bytes
  // held, a chunk of 20 is refused whole: the body stays at 90 while bytesReceived says 110.
  if (t->response->body.size() + n > t->request->maxBodyBytes) {
    t->isTooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  t->response->body.append(data, n);
  if (*t->onBytes) (*t->onBytes)(t->response->bytesReceived);
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  // A nonzero result makes curl abort the transfer, which Perform reports as cancelled.
  return t->cancel && t->cancel->load() ? 1 : 0;
}

// Turns 10.0 into 10000 and cuts off fractions, so less than a millisecond becomes 0, which curl
// reads as no overall time limit.
long Millis(double seconds) { return static_cast<long>(seconds * 1000.0); }

}  // namespace

HttpResponse HttpClient::Perform(const HttpRequest& request, const std::function<void(int64_t)>& onBytes,
                                 const std::atomic<bool>* cancel) {
  static std::once_flag initOnce;
  // Requests may start on several threads at once, and curl's global setup should run once before
  // any of them.
  std::call_once(initOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  HttpResponse response;
  if (!WebUrl::IsWebUrl(request.url)) {
    response.error = "only http and https addresses are requested";
    return response;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = "cannot start a transfer";
    return response;
  }
  Transfer transfer{&request, &onBytes, cancel, &response};
  char errorText[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  for (const auto& h : request.headers) headers = curl_slist_append(headers, h.c_str());

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // The address check above sees only the first address; this holds redirects to the same two
  // schemes.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  // Keeps curl from using signals for timeouts, which would be unsafe with transfers on several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Millis(request.timeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Millis(request.connectTimeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Curl calls the progress function only when this is switched off, so cancelling depends on it.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (request.method == "POST") {
    // Curl keeps the pointer without copying the body, so the request must stay alive until the
    // transfer ends. Methods other than POST go out as curl's default GET.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }

  double start = Clock::MonotonicSeconds();
  CURLcode rc = curl_easy_perform(curl);
  response.seconds = Clock::MonotonicSeconds() - start;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  if (rc == CURLE_OK) {
    // Curl counts any completed exchange as OK, so a 404 arrives here and becomes the error
    // "status 404", with its body kept.
    response.isSuccess = response.status >= 200 && response.status < 300;
    if (!response.isSuccess) response.error = "status " + std::to_string(response.status);
  } else if (transfer.isTooLarge) {
    response.error = "answer longer than " + std::to_string(request.maxBodyBytes) + " bytes";
  } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
    response.error = "cancelled";
  } else {
    response.error = errorText[0] ? errorText : curl_easy_strerror(rc);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return response;
}

// Blocks until the transfer ends and runs the callback on the calling thread before returning.
void HttpClient::Send(const HttpRequest& request, std::function<void(const HttpResponse&)> done) {
  done(Perform(request));
}

}  // namespace qm
