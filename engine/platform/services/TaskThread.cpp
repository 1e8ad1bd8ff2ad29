/*
 * Runs queued tasks on one thread, ordered by due time and then by a rising sequence number, so
 * tasks due at the same instant keep their posting order. Posting inserts under the mutex and
 * wakes the loop. The destructor sets the stop flag under that mutex, wakes the loop and joins.
 */
#include "engine/platform/services/TaskThread.h"

namespace qm {

// The thread member is declared last, so the queue and mutex exist before Run uses them.
TaskThread::TaskThread() : thread([this] { Run(); }) {}

TaskThread::~TaskThread() {
  {
    std::lock_guard lock(mutex);
    isStopping = true;
  }
  wake.notify_all();
  thread.join();
}

bool TaskThread::IsCurrent() const { return std::this_thread::get_id() == thread.get_id(); }

void TaskThread::Post(std::function<void()> task) { PostAfter(0.0, std::move(task)); }

void TaskThread::PostAfter(double seconds, std::function<void()> task) {
  auto due = std::chrono::steady_clock::now() +
             std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
  {
    std::lock_guard lock(mutex);
    tasks.emplace(Key{due, sequence++}, std::move(task));
  }
  wake.notify_all();
}

void TaskThread::Run() {
  std::unique_lock lock(mutex);
  for (;;) {
    auto now = std::chrono::steady_clock::now();
    if (!tasks.empty() && tasks.begin()->first.first <= now) {
      auto task = std::move(tasks.begin()->second);
      tasks.erase(tasks.begin());
      // Unlocked while the task runs, so that it can post further tasks without deadlock.
      lock.unlock();
      task();
      lock.lock();
      continue;
    }
    if (isStopping) return;
    if (tasks.empty())
      wake.wait(lock);
    else
      wake.wait_until(lock, tasks.begin()->first.first);
  }
}

}  // namespace qm
