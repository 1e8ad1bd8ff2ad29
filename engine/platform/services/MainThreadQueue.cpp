/*
 * Passes tasks between threads through one locked vector that a drain empties in a single swap.
 */
#include "engine/platform/services/MainThreadQueue.h"

namespace qm {

void MainThreadQueue::Post(std::function<void()> task) {
  std::lock_guard lock(mutex);
  pending.push_back(std::move(task));
}

int MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex);
    // Tasks run after the lock is released, so one may itself call Post without deadlocking.
    batch.swap(pending);
  }
  for (auto& task : batch) task();
  return static_cast<int>(batch.size());
}

}  // namespace qm
