#pragma once
#include <unistd.h>

#include <functional>

#include "engine/core/Clock.h"

namespace qm::test {

// Polls `done` every few milliseconds for up to `seconds` of real time.
inline bool WaitFor(const std::function<bool()>& done, double seconds = 10.0) {
  const double end = Clock::MonotonicSeconds() + seconds;
  while (!done()) {
    if (Clock::MonotonicSeconds() > end) return false;
    usleep(2000);
  }
  return true;
}

}  // namespace qm::test
