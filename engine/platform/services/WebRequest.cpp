/*
 * Keeps the first outcome and ignores later ones, setting done last with release order so that a
 * reader who sees it also sees the whole response.
 */
#include "engine/platform/services/WebRequest.h"

namespace qm {

void WebRequest::Finish(HttpResponse outcome) {
  if (isDone()) return;
  bytes.store(outcome.bytesReceived, std::memory_order_relaxed);
  response = std::move(outcome);
  done.store(true, std::memory_order_release);
}

}  // namespace qm
