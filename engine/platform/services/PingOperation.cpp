/*
 * The first Finish wins, and its release store publishes the result fields to pollers of isDone.
 */
#include "engine/platform/services/PingOperation.h"

namespace qm {

void PingOperation::Finish(bool reached, double ms, std::string why) {
  if (isDone()) return;
  isReached = reached;
  time = ms;
  failure = std::move(why);
  done.store(true, std::memory_order_release);
}

}  // namespace qm
